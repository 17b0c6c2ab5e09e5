// The dialogs the program's menus open, listed once for the window tests that walk them:
// the command that opens each and its title.
#pragma once

#include <vector>

#include "common/CommandIds.h"

namespace shelltest {

struct MenuDialog {
    int command;
    const char* title;
};

/// The dialogs that stay open beside the main window (not modal).
inline const std::vector<MenuDialog>& ModelessDialogs() {
    static const std::vector<MenuDialog> dialogs = {
        {ID_POVRAY_CONFIG, "POV-Ray"},
        {ID_LOAD_PARTICLE_DATA, "Data Loader"},
        {ID_SAVE_IMAGE_SEQUENCE, "Save Image Sequence"},
        {ID_PERIODIC_BOUNDARY, "Periodic Boundary"},
        {ID_LIGHT_EDITOR, "Light Source Editor"},
        {ID_PREFERENCE, "Preference"},
        {ID_VIEW_CAMERA_CONFIG, "View and camera"},
        {ID_COLOR_CURVE_EDITOR, "Color curve editor"},
        {ID_TEXTURE_EDITOR, "Texture editor"},
        {ID_STEREOGRAM_CONFIG, "Stereogram"},
        {ID_EXPORT_PARTICLE_DATA, "Data Exporter"},
    };
    return dialogs;
}

/// The scene settings dialog, the one modal dialog of the menus with controls to walk.
inline const MenuDialog& SceneSettingsDialog() {
    static const MenuDialog dialog{ID_SCENE_CONFIG, "Scene Config"};
    return dialog;
}

}  // namespace shelltest

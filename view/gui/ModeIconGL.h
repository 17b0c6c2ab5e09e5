// Loading and drawing the item-edit-mode icons of the views.
#pragma once

class ModeIcon_cls;

/// Generates `icon`'s texture and uploads the image found as program data, mirrored so that
/// its rows run bottom-up; an unreadable image leaves width and height 0 (never drawn, never
/// hit). GUI thread, GL context current.
void LoadModeIconTexture(ModeIcon_cls& icon);
/// Draws `icon`, highlighted when hovered, brighter when `current`. GL context current, 2-D
/// projection of the view set.
void DrawModeIcon(const ModeIcon_cls& icon, int viewWidth, bool current);

/// LoadModeIconTexture of the three icons.
void LoadModeIcons();
/// The three icons in a 2-D projection of the view, the current mode highlighted.
void DrawModeIcons(int viewWidth, int viewHeight);

// The data loader settings: the record grammar of snapshot files, interpolation and
// particle matching, the load transforms and the last opened file.
#pragma once

#include <functional>

#include <wx/string.h>

#include "common/ConfItem.h"
#include "data/GrammerBase.h"
#include "data/SnapshotReader.h"

class AppCore_cls;
class DataLoaderGUI_cls;
class MenuCommandPoster_cls;
class PeriodicBoundary_cls;

/// The program-wide loader settings. One instance, made by the central object and
/// published in `GpDataLoader`. The readers copy its values (MakeLoadSettings) when a read
/// begins, so a change applies to files read afterwards. GUI thread only.
///
/// Its settings lines, in order: "DataLoadDataType=", "DataLoadGrammerHead=",
/// "DataLoadGrammerBody=", "LastOpenedFile=", "InterpolateType=", "VariableNumber=",
/// "LoaderTranslate=", "LoaderScale=", "LoaderScaleValue1=", "LoaderLogarithm=".
class DataLoader_cls : public GrammerBase_cls {
public:
    AppCore_cls* appCore;                    ///< borrowed; may be null
    PeriodicBoundary_cls* periodic = nullptr;///< borrowed; set once both exist
    DataLoaderGUI_cls* gui = nullptr;        ///< the dialog, a window of the main frame; null until shown
    /// The central object's undoable load of a sequence by its first file (set by the shell).
    std::function<void(const wxString& path)> loadData;

    ConfItemSTR_cls lastOpenedFile;     ///< first file of the last opened sequence; "NONE" when none
    ConfItemUINT_cls interpolateType;   ///< 0 "Linear", 1 "Hermite", 2 "No Interpolate"
    ConfItemUINT_cls variableNumber;    ///< 0 "Constant", 1 "Variable", 2 "Sort by ID"
    ConfItemFLOATARRAY_cls translate;   ///< 3 floats added to every position
    ConfItemFLOAT_cls scale;            ///< positions, velocities, radii; 0 = no scaling
    ConfItemFLOAT_cls scaleValue1;      ///< value1 factor; 0 = no scaling
    ConfItemUINT_cls logarithm;         ///< 0 "Raw Data", 1 "Take log10"

    /// The grammar with prefix "DataLoad", then the seven items with their defaults.
    explicit DataLoader_cls(AppCore_cls* core = nullptr);
    ~DataLoader_cls();
    DataLoader_cls(const DataLoader_cls&) = delete;
    DataLoader_cls& operator=(const DataLoader_cls&) = delete;

    /// Where grammar lines read from now on come from: the configuration file read at the
    /// start, then projects (the central object switches it once the start has read).
    GrammarOrigin linesOrigin = GrammarOrigin::LastSession;

    /// Offers one configuration or project line to the group; true when an item took it.
    /// A grammar line taken is noted with `linesOrigin`.
    bool ReadConfig(const wxString& line);
    /// The loader's block of settings lines (each ending in CR LF); with `held`, its three
    /// grammar lines are those of `held` (a project names a sequence read with it).
    wxString WriteConfig(const SnapshotGrammar* held = nullptr) const;
    /// The grammar as it stands, for a sequence opened now, and where it came from: the
    /// file that gave the grammar lines read last while the grammar is as it read them and
    /// no edit in the dialog has set it since, else this session's dialog.
    HeldGrammar Held() const;

    /// Hands `path` to the central object's load, then remembers it as the last opened file.
    void SetFileAndLoad(const wxString& path);
    /// Translate 0 0 0, scale 1, value scale 1, logarithm 0.
    void ResetTransforms();

    /// A plain copy of everything a snapshot read takes from the settings.
    SnapshotLoadSettings MakeLoadSettings() const;

private:
    SnapshotGrammar readGrammar_;                     ///< as the last grammar line read left it
    GrammarOrigin readOrigin_ = GrammarOrigin::Default;  ///< where that line came from
};

/// The data loader, or null outside the central object's life.
extern DataLoader_cls* GpDataLoader;

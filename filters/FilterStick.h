// The Stick filter: sticks (bonds) between particles, read from a stick file per data frame
// or found by a distance rule, drawn as lines or cylinders in every periodic copy and
// written into the POV-Ray scene as the "CY" macro and the "STICKS" unions.
#pragma once

#include <functional>
#include <string>

#include <wx/string.h>

#include "filters/FilterBase.h"
#include "scene/StickEngine.h"
#include "scene/TexProperty.h"

/// The periodic box as the sticks see it: the three base vectors and their size factors.
struct StickBox_cls {
    float base[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    float size[3] = {0, 0, 0};
};

class FilterStickData_cls : public FilterData_cls {
public:
    FilterStickData_cls();
    int Kind() const override { return FILTER_STICK; }

    ConfItemUINT_cls calcType;     ///< "CalcType=" 0 load a file, 1 calculate
    ConfItemUINT_cls stickType;    ///< "StickType=" 0 lines, 1 cylinders
    ConfItemSTR_cls stickPath;     ///< "StickPath=" file name pattern (frame, neighbour mask)
    ConfItemFLOAT_cls stickRadius; ///< "StickRadius=" cylinder radius
    ConfItemINT_cls stickWidth;    ///< "StickWidth=" line width in pixels
    ConfItemUINT_cls critType;     ///< "CritType=" 0 step, 1 ramp, 2 step between A and B
    ConfItemFLOAT_cls critA;       ///< "CritA=" distance A
    ConfItemFLOAT_cls critB;       ///< "CritB=" distance B
    ConfItemUINT_cls specType;     ///< "SpecType=" 0 any type, 1 between types A and B
    ConfItemINT_cls specA;         ///< "SpecA=" particle type A
    ConfItemINT_cls specB;         ///< "SpecB=" particle type B
    TexProperty_cls texture;       ///< the surface: its Alpha is the sticks' opacity
    StickEngine_cls engine;        ///< the stick list

    /// The search settings as the engine takes them.
    StickRule_cls Rule() const;
};

/// GUI thread only.
class FilterStick_cls : public FilterBase_cls {
public:
    explicit FilterStick_cls(FilterCtrl_cls* list);
    FilterStickData_cls* Data() const { return static_cast<FilterStickData_cls*>(GetData()); }

    /// Fills and checks the list for one draw (nothing when disabled): CalcType 0 reads the
    /// stick file of `dataFrame` and `mask`, any other computes from `frame` (null: no
    /// frame); then the index check and the box's image offsets. A file that can not be
    /// used is reported once per path (platform::ReportError and `errorSink`); so are, once
    /// per path pattern, the lines a file passed over and a stick that names a particle
    /// the frame does not have.
    void Prepare(const StickFrame_cls* frame, const StickBox_cls& box, int mask, int dataFrame);

    /// "#macro CY(...)" ... "#end" with the filter's radius, alpha and texture record.
    wxString PovMacro();
    /// Appends the eight "STICKS" declarations for `positions` when the filter is enabled.
    /// `index`: the filter's place among the enabled Stick filters, which names its unions
    /// (`StickUnionName`).
    void PovSticks(wxString& out, const float* positions, int index = 0);

    /// What the POV-Ray scene takes of an enabled Stick filter: PovMacro, then PovSticks.
    /// `positions`: the drawable frame the sticks were last prepared for (may be null:
    /// empty unions).
    void PovMacroAndSticks(wxString& out, const float* positions, int index = 0);

    /// Where a stick file failure is shown to the user besides standard error (the panel
    /// installs a message): "<filter name>: <what failed>"; may be empty.
    std::function<void(const std::string& message)> errorSink;
    /// The last read failure ("" when the last read worked); each path pattern's first
    /// failure is the one told.
    const std::string& LastError() const { return lastError_; }

private:
    /// Standard error and `errorSink`.
    void Tell(const std::string& message);

    std::string lastError_;
    std::string failTold_;   ///< the path pattern whose read failure was told
    std::string skipTold_;   ///< the path pattern whose passed-over lines were told
    bool cutTold_ = false;   ///< a computed list cut short was told
    std::string rangeTold_;  ///< the path pattern whose out-of-range stick was told
};

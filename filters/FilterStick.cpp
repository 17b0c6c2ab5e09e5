// The Stick filter's settings, its per-draw preparation and its POV-Ray text.
#include "filters/FilterStick.h"

#include <wx/intl.h>

#include <initializer_list>

#include "common/UserPattern.h"
#include "platform/FileNumbers.h"
#include "platform/Trace.h"

FilterStickData_cls::FilterStickData_cls() : FilterData_cls(false, true) {
    filterName.Init("FilterName=", wxGetTranslation("Stick") + "%02d");
    // Choices read from a file stay within their lists; the line width within its slider.
    stickType.SetRange(0, 1);
    calcType.SetRange(0, 1);
    critType.SetRange(0, 2);
    specType.SetRange(0, 1);
    stickWidth.SetRange(1, 20);
    settings.Register(&stickType, "StickType=", "0");
    settings.Register(&stickRadius, "StickRadius=", "0.5");
    settings.Register(&stickWidth, "StickWidth=", "10");
    settings.Register(&calcType, "CalcType=", "0");
    settings.Register(&stickPath, "StickPath=", "NONE");
    settings.Register(&critType, "CritType=", "0");
    settings.Register(&critA, "CritA=", "1");
    settings.Register(&critB, "CritB=", "2");
    settings.Register(&specType, "SpecType=", "0");
    settings.Register(&specA, "SpecA=", "0");
    settings.Register(&specB, "SpecB=", "1");
    texture.Register(settings);
}

StickRule_cls FilterStickData_cls::Rule() const {
    StickRule_cls r;
    // Codes beyond int find nothing, as every unknown code does.
    r.critType = critType.value > 2 ? 3 : int(critType.value);
    r.critA = critA.value;
    r.critB = critB.value;
    r.specType = specType.value > 1 ? 2 : int(specType.value);
    r.specA = specA.value;
    r.specB = specB.value;
    return r;
}

FilterStick_cls::FilterStick_cls(FilterCtrl_cls* list)
    : FilterBase_cls(list, FILTER_STICK, std::make_unique<FilterStickData_cls>()) {}

void FilterStick_cls::Prepare(const StickFrame_cls* frame, const StickBox_cls& box, int mask, int dataFrame) {
    FilterStickData_cls* d = Data();
    if (!d->filterValid.value) return;
    const bool fromFile = d->calcType.value == 0;
    const std::string pattern = fromFile ? d->stickPath.Value().utf8_string() : std::string();
    if (fromFile) {
        // What was told is remembered for the pattern in use only: a pattern the user comes
        // back to after another one is told again, as a new choice of file.
        for (std::string* told : {&failTold_, &skipTold_, &rangeTold_})
            if (*told != pattern) told->clear();
        std::string error;
        const std::string before = d->engine.StickPath();
        if (d->engine.LoadBond(pattern, dataFrame, mask, &error)) {
            // An unchanged path read nothing: a failure told before still stands.
            if (d->engine.StickPath() != before) lastError_.clear();
            // Lines the file passed over are told once per path pattern: a pattern that
            // names a file per data frame would otherwise tell it at every step.
            const std::string& note = d->engine.LoadNote();
            if (!note.empty() && pattern != skipTold_) {
                skipTold_ = pattern;
                Tell(note);
            }
        } else if (pattern != "NONE") {
            // Once per path pattern: a broken .bond file is read again at every draw until
            // it is whole, and a pattern that names a missing file per data frame fails at
            // every step; neither repeats its message.
            lastError_ = error;
            if (pattern != failTold_) {
                failTold_ = pattern;
                // One message stands for every frame of a per-frame pattern: it says so.
                Tell(UserPattern_cls::CountIntConversions(d->stickPath.Value()) == 1
                         ? error + "\nThe files of other frames of this pattern are not told again when they fail."
                         : error);
            }
        }
    } else {
        d->engine.Compute(frame, d->Rule());
        // Told once while the lists stay cut, however many frames are computed.
        if (!d->engine.CutShort()) {
            cutTold_ = false;
        } else if (!cutTold_) {
            cutTold_ = true;
            Tell("the distance rule joins more pairs than the " + std::to_string(StickEngine_cls::MaxComputedSticks()) +
                 " sticks a list can hold; the list was cut short. A smaller distance joins fewer pairs.");
        }
    }
    d->engine.CheckIndices(frame ? frame->count : -1, frame ? frame->stride : 1);
    // A file's stick that names a particle the frame does not have makes the whole list
    // undrawn: which stick, on which line, is told once per path pattern.
    if (fromFile && frame && frame->count > 0 && !d->engine.Valid() && pattern != rangeTold_) {
        rangeTold_ = pattern;
        Tell(d->engine.StickPath() + " " + d->engine.InvalidReason());
    }
    d->engine.SetPeriodicOffsets(box.base, box.size);
}

void FilterStick_cls::Tell(const std::string& message) {
    // Which filter: a scene may hold several stick lists.
    const std::string named = Data()->Name() + ": " + message;
    platform::ReportError("Stick file: " + named);
    if (errorSink) errorSink(named);
}

wxString FilterStick_cls::PovMacro() {
    FilterStickData_cls* d = Data();
    const wxString reflection = d->texture.PovReflection();
    const wxString normal = d->texture.PovNormal();
    const wxString ior = d->texture.PovIor();
    const bool one = d->engine.AllFactorsOne();
    const wxString radius = wxString::FromAscii(platform::FormatF(d->stickRadius.value, 6).c_str());
    const wxString alpha = wxString::FromAscii(platform::FormatF(d->texture.alpha.value, 6).c_str());
    wxString s;
    // The ridged normal pattern is a function of "functions.inc", which guards itself
    // against a second inclusion: the macro brings what it needs.
    if (d->texture.UsesFunctions()) s += "#include \"functions.inc\"\n";
    if (one) {
        s += "#macro CY(VPos0,VPos1)\n";
        s += "cylinder{ VPos0,VPos1," + radius + " open\n";
        s += "\ttexture {\n";
        s += "\t\tpigment {rgbt <0.8,0.8,0.8,1-" + alpha + ">}\n";
        s += "\t\tfinish { ambient <0.2,0.16,0.04> diffuse 1 specular 1 metallic roughness 0.024336" + reflection +
             "}\n";
    } else {
        s += "#macro CY(VPos0,VPos1,Factor)\n";
        s += "cylinder{ VPos0,VPos1," + radius + " open\n";
        s += "\ttexture {\n";
        s += "\t\tpigment {rgbt <1,1,1,1-" + alpha + "*Factor>}\n";
        s += "\t\tfinish { ambient <0.2,0.16,0.04> diffuse 1 specular Factor metallic roughness 0.024336" +
             reflection + "}\n";
    }
    s += "\t}\n";
    s += normal;
    if (!ior.empty()) s += "\tinterior {" + ior + "}\n";
    s += "}\n#end\n\n";
    return s;
}

void FilterStick_cls::PovSticks(wxString& out, const float* positions, int index) {
    if (!Data()->filterValid.value) return;
    int64_t nonFinite = 0;
    Data()->engine.WritePov(out, positions, 4, index, &nonFinite);
    if (nonFinite > 0)
        platform::Trace("POV-Ray sticks of " + Data()->Name() + ": " + std::to_string(nonFinite) +
                        " left out for an end that is not finite");
}

void FilterStick_cls::PovMacroAndSticks(wxString& out, const float* positions, int index) {
    if (!Data()->filterValid.value) return;
    // Each filter's unions are declared right after its own "CY" macro: the calls are
    // expanded there, so a later filter's macro of the same name changes nothing in them.
    out += PovMacro();
    PovSticks(out, positions, index);
}

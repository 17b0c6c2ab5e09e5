// Colour record: settings, curve evaluation, byte tables, project and POV-Ray text.
#include "filters/ColorCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/FileNumbers.h"
#include "scene/PovText.h"
#include "timeline/ParamGroup.h"
#include "timeline/ParamKey.h"
#include "timeline/Parameter.h"

// Keeps one named colour as five prefixed settings plus an owned R, G, B, A parameter group whose
// key times are curve positions, and answers colour queries from either the constant colour or
// that curve. ColorForValue maps an attribute value through offset and range, which UpdateScaling
// must set first. BuildColorTable, run after UpdateScaling, samples the curve into a float table;
// ColorFromTable interpolates from it and evaluates directly near keys. MakeTable, PovColorMap and
// the COLOR= helpers turn the same data into byte tables, POV-Ray text and clipboard text. The
// names below label DependType 0..10, the range ReadText clamps to.
const char* const GoColorDependTypeNames[11] = {"VALUE1",      "Radius",      "Position",    "Position(X)",
                                                "Position(Y)", "Position(Z)", "Velocity",    "Velocity(X)",
                                                "Velocity(Y)", "Velocity(Z)", "ID"};

namespace {

constexpr uint64_t kCurveFlags = 0x3023;

// Worked values: 0.5 gives 127.5, truncated to 127; 1.2 gives 306, clamped to 255; a negative
// channel or NaN fails the b > 0 test and gives 0.
unsigned char ToByte(float v) {
    // Truncation as the swatches and textures expect, but never wrapped: a channel above 1
    // is white, not black.
    const float b = v * 255.0f;
    if (!(b > 0.0f)) return 0;
    if (b >= 255.0f) return 255;
    return static_cast<unsigned char>(b);
}

// The curve reads a time of exactly -1 as "the current scene time"; a colour position of -1
// is a position like any other, so it is moved by one ulp towards 0 (the same value to
// every key layout: a key at -1 starts the segment just above it).
double CurvePosition(double x) { return x == -1.0 ? std::nextafter(-1.0, 0.0) : x; }

}  // namespace

// Each setting's key is the name plus a fixed suffix, so name "BGColor" gives
// "BGColorScalingMin=". Each key row puts the position in column 0 and R, G, B, A in columns 1 to
// 4.
ColorCurve_cls::ColorCurve_cls(const std::string& n, const wxString& l, const wxString& defaultColor, int keyCount,
                               const double (*keys)[5])
    : name(n), label(l) {
    const wxString prefix = wxString::FromUTF8(name.c_str());
    settings.Register(&useColorCurve, prefix + "UseColorCurve=", "0");
    settings.Register(&constantColor, prefix + "ConstantColor=", defaultColor);
    settings.Register(&scalingMin, prefix + "ScalingMin=", "0");
    settings.Register(&scalingMax, prefix + "ScalingMax=", "1");
    settings.Register(&dependType, prefix + "DependType=", "0");
    curve = new ParamGroup_cls(name + " ColorCurve", {"R", "G", "B", "A"}, kCurveFlags, 1);
    // Key times are positions on the curve: every edit places and reads keys there, never
    // within the scene's time step, whatever the loaded sequence's length.
    curve->SetKeyAxis(PKA_CURVE_POSITION);
    // The record's own start keys are not an edit of the user's: keep them out of the history.
    const unsigned char undo = GbParamUndoEnabled;
    GbParamUndoEnabled = 0;
    // A positive count with null rows also falls back to the two default keys.
    if (keyCount > 0 && keys) {
        for (int i = 0; i < keyCount; ++i)
            curve->SetKeyFrame({keys[i][1], keys[i][2], keys[i][3], keys[i][4]}, true, keys[i][0]);
    } else {
        curve->SetKeyFrame({0, 1, 0, 1}, true, 0.0);
        curve->SetKeyFrame({1, 0, 0, 1}, true, 1.0);
    }
    // The saved value is restored rather than set to 1, so a record built while the caller has
    // undo switched off leaves it off.
    GbParamUndoEnabled = undo;
}

namespace {
void (*g_deleteObserver)(ColorCurve_cls*) = nullptr;
}  // namespace

void ColorCurve_cls::SetDeleteObserver(void (*observer)(ColorCurve_cls*)) { g_deleteObserver = observer; }

ColorCurve_cls::~ColorCurve_cls() {
    // The observer runs before the curve is deleted, so it may still read this record whole.
    if (g_deleteObserver) g_deleteObserver(this);
    delete curve;
}

void ColorCurve_cls::ReadText(ParamTextStream_cls& stream, const std::string& line) {
    // The clamp runs only when a setting took the line: "…DependType=42" becomes 10, an index into
    // the 11 names. Every line then goes to the curve as well.
    if (settings.OfferLine(wxString::FromUTF8(line.c_str())) && dependType.value > 10) dependType.value = 10;
    curve->ReadText(stream, line);
}

wxString ColorCurve_cls::WriteText() const {
    // Settings first, then the curve block, each read back line by line through ReadText.
    return settings.WriteAll() + wxString::FromUTF8(curve->WriteText().c_str());
}

void ColorCurve_cls::CopyFrom(const ColorCurve_cls& source, bool curveOnly) {
    // With curveOnly the target keeps its own constant colour, scaling and DependType.
    curve->CopyFrom(*source.curve);
    if (!curveOnly) settings.CopyValuesFrom(source.settings);
}

void ColorCurve_cls::UpdateScaling() {
    offset = scalingMin.value;
    range = scalingMax.value - scalingMin.value;
    // Only an exact zero is replaced; a negative range stays and reverses the mapping. Example:
    // min 0.3, max 0.3 gives range 1 and max 1.3.
    if (range == 0.0f) {
        range = 1.0f;
        scalingMax.value = scalingMin.value + 1.0f;
    }
}

// The float position is widened to double, so a key placed at a double position may fall between
// two float values; ColorAtPosition keeps the full precision.
void ColorCurve_cls::ColorAt(float x, float out[4]) const {
    if (useColorCurve.value) {
        curve->GetRGBAConst(CurvePosition(x), 0.0, out);
        return;
    }
    for (int k = 0; k < 4; ++k) out[k] = constantColor.values[k];
}

void ColorCurve_cls::ColorAtPosition(double x, float out[4]) const {
    if (useColorCurve.value) {
        curve->GetRGBAConst(CurvePosition(x), 0.0, out);
        return;
    }
    for (int k = 0; k < 4; ++k) out[k] = constantColor.values[k];
}

void ColorCurve_cls::ColorForValue(float value, float out[4]) const {
    if (useColorCurve.value) {
        // Example: offset 10, range 20, value 15 reads the curve at 0.25; values outside the
        // scaling range give positions outside 0..1.
        const float x = (value - offset) / range;
        curve->GetRGBAConst(CurvePosition(x), 0.0, out);
        return;
    }
    for (int k = 0; k < 4; ++k) out[k] = constantColor.values[k];
}

void ColorCurve_cls::BuildColorTable(int entries) {
    // At least two entries keep cells at 1 or more, so the divisions below never divide by zero.
    // The default 4096 entries give 4095 cells, entry i at i/4095.
    entries = std::max(entries, 2);
    const int cells = entries - 1;
    colorTable_.assign(size_t(entries) * 4, 0.0f);
    directCell_.assign(size_t(cells), 0);
    for (int i = 0; i < entries; ++i)
        curve->GetRGBAConst(i == cells ? 1.0 : double(i) / cells, 0.0, &colorTable_[size_t(i) * 4]);
    // Both flags start true and are cleared by any channel with keys outside 0..1, where the curve
    // still changes past the table's ends. Each channel's front and back keys are taken as its
    // lowest and highest.
    constantBelow_ = constantAbove_ = true;
    const int channels = std::min(4, curve->ComponentCount());
    for (int c = 0; c < channels; ++c) {
        const Parameter_cls& p = curve->Component(c);
        if (!p.IsTimeDependent() || p.keys.empty()) continue;  // one value everywhere
        if (p.keys.front().time < 0.0) constantBelow_ = false;
        if (p.keys.back().time > 1.0) constantAbove_ = false;
        // Across a key the curve may bend or jump, which no line between two entries follows.
        // The cells on both sides are marked too: a key on an entry, or rounding of the
        // position, puts the change in either neighbour.
        for (const ParamKey_cls& k : p.keys) {
            // Keys up to one cell outside 0..1 still reach cell 0 or the last cell. With 4095
            // cells a key at 0.5 gives at = floor(2047.5) = 2047 and marks cells 2046 to 2048; a
            // key at -0.0001 gives at = -1 and marks only cell 0.
            if (!(k.time > -1.0 / cells && k.time < 1.0 + 1.0 / cells)) continue;
            const int at = int(std::floor(k.time * cells));
            for (int d = at - 1; d <= at + 1; ++d)
                if (d >= 0 && d < cells) directCell_[size_t(d)] = 1;
        }
    }
}

void ColorCurve_cls::ColorFromTable(float value, float out[4]) const {
    if (!useColorCurve.value || colorTable_.empty()) {
        ColorForValue(value, out);
        return;
    }
    const float x = (value - offset) / range;
    const int cells = int(directCell_.size());
    // x exactly 0 or 1 takes the end branches, and a NaN x matches no branch and is evaluated
    // directly. With 4095 cells, x 0.5 gives u 2047.5, cell 2047, f 0.5: halfway between entries
    // 2047 and 2048.
    if (x > 0.0f && x < 1.0f) {
        const float u = x * float(cells);
        // Float rounding can make x times cells equal cells itself for an x just below 1; the
        // clamp keeps the entry pair inside the table.
        const int c = std::min(int(u), cells - 1);
        if (!directCell_[size_t(c)]) {
            const float f = u - float(c);
            const float* a = &colorTable_[size_t(c) * 4];
            for (int k = 0; k < 4; ++k) out[k] = a[k] + (a[k + 4] - a[k]) * f;
            return;
        }
    } else if (x <= 0.0f && constantBelow_) {
        std::copy_n(colorTable_.data(), 4, out);
        return;
    } else if (x >= 1.0f && constantAbove_) {
        std::copy_n(colorTable_.data() + size_t(cells) * 4, 4, out);
        return;
    }
    curve->GetRGBAConst(CurvePosition(x), 0.0, out);
}

// A count of 0 or less gives an empty table. Mode 1 reads i 0 at 1, i 128 at 0 and i 255 at
// 0.9921875, so the curve runs end to start and back; any other mode reads i/255.
std::vector<unsigned char> ColorCurve_cls::MakeTable(int count, int mode) const {
    std::vector<unsigned char> table(size_t(std::max(count, 0)) * 4);
    for (int i = 0; i < count; ++i) {
        float c[4];
        if (!useColorCurve.value) {
            for (int k = 0; k < 3; ++k) c[k] = constantColor.values[k];
            // Alpha is forced to 1 for the constant colour, so its fourth channel never reaches
            // the table.
            c[3] = 1.0f;
        } else {
            const float x = mode == 1 ? std::fabs(float(i) * 0.0078125f - 1.0f) : float(i) / 255.0f;
            curve->GetRGBAConst(CurvePosition(x), 0.0, c);
        }
        for (int k = 0; k < 4; ++k) table[size_t(i) * 4 + size_t(k)] = ToByte(c[k]);
    }
    return table;
}

wxString ColorCurve_cls::PovRGB() const { return PovVector3f("rgb", constantColor.values, 3); }

// Merges the channels' key lists in time order: each pass takes the channel whose next key is
// earliest (the lower channel on a tie), writes an entry only when that time differs from the last
// one written, and advances that channel alone. Example: R keyed at 0 and 1, G at 0, 0.5 and 1
// give entries at 0, 0.5 and 1. Colours come from ColorAt, so with the curve off every entry holds
// the constant colour.
void ColorCurve_cls::PovColorMap(wxString& out, const wxString& indent) const {
    out << indent << "color_map{\n";
    int counter[4] = {0, 0, 0, 0};
    const int channels = std::min(4, curve->ComponentCount());
    double last = -1.0;
    for (;;) {
        int chosen = -1;
        double t = 99.0;
        for (int c = 0; c < channels; ++c) {
            const Parameter_cls& p = curve->Component(c);
            if (counter[c] >= p.GetKeyCount()) continue;
            const double kt = p.GetKeyTime(counter[c]);
            if (chosen < 0 || kt < t) {
                chosen = c;
                t = kt;
            }
        }
        if (chosen < 0) break;
        if (t != last) {
            float colour[4];
            ColorAt(float(t), colour);
            out << indent << "\t[" << wxString::FromAscii(platform::FormatG(t).c_str()) << " "
                << PovColor(colour, 3, true) << "]\n";
            last = t;
        }
        ++counter[chosen];
    }
    out << indent << "}\n";
}

void ColorCurve_cls::Flip() { curve->Flip(); }

void ColorCurve_cls::SwapRGB() { curve->Swap(3); }

wxString ColorCurve_cls::CopyColorText() const {
    wxString s = "COLOR=";
    for (int k = 0; k < 4; ++k) {
        if (k) s += " ";
        s += wxString::FromAscii(platform::FormatF(constantColor.values[k], 6).c_str());
    }
    return s + "\r\n";
}

bool ColorCurve_cls::ParseColorText(const wxString& text, float out[4]) {
    if (!text.StartsWith("COLOR=")) return false;
    ConfItemFLOATARRAY_cls item("COLOR=", "0.5 0.5 0.5 1");
    item.ParseLine(text);
    for (int k = 0; k < 4; ++k) out[k] = item.values[k];
    return true;
}

// Key-framed scalar: the model, evaluation, key searches, selection, project text and
// POV-Ray text. Undoable editing is in ParameterEdit.cpp.
#include "timeline/Parameter.h"

#include "platform/FileNumbers.h"
#include "timeline/ParamGroup.h"
#include "timeline/ParamTextStream.h"
#include "timeline/ParamViews.h"

#include <wx/translation.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

double GdCurrentTime = 0.0;
int GiSceneFrameCount = 100;
int GiSceneSubSteps = 1;
double GdSceneTimeStep = 0.01;
unsigned char GbParamUndoEnabled = 1;
wxString GoInterpTypeNames[5] = {"LINEAR", "HERMITE (AUTO)", "HERMITE (SEMIAUTO)", "HERMITE",
                                 "STEP"};

void SetSceneFrameCount(int count, int subSteps) {
    GiSceneFrameCount = count;
    GiSceneSubSteps = subSteps;
    if (count <= 0) {
        GdSceneTimeStep = 1.0;
        return;
    }
    GdSceneTimeStep = 1.0 / count / (subSteps < 1 ? 1 : subSteps);
}

void InitInterpTypeNames() {
    GoInterpTypeNames[0] = wxGetTranslation("LINEAR");
    GoInterpTypeNames[1] = wxGetTranslation("HERMITE (AUTO)");
    GoInterpTypeNames[2] = "HERMITE (SEMIAUTO)";
    GoInterpTypeNames[3] = wxGetTranslation("HERMITE");
    GoInterpTypeNames[4] = wxGetTranslation("STEP");
}

double SnapTimeToFrame(double x, int n) {
    if (n == -1) n = GiSceneFrameCount;
    if (n == 0 || !std::isfinite(x)) return 0.0;
    double m = std::trunc(-2.0 * n * x);
    m = std::max(-4e15, std::min(4e15, m));
    long long q = (1 - static_cast<long long>(m)) / 2;
    return static_cast<double>(q) / n;
}

namespace {

// The slope the Hermite rules use at a key: semi-automatic keys scale it by their ease.
double EffectiveTangent(const ParamKey_cls& k) {
    return k.type == PKT_HERMITE_SEMIAUTO ? k.tangent * k.ease : k.tangent;
}

// The right value of a segment, wrapped toward the left one when there is a period.
double WrappedRight(double left, double right, int period) {
    return period != 0 ? WrapNearest(left, right, period) : right;
}

}  // namespace

// ---------------------------------------------------------------- keys

bool ParamKey_cls::IsNear(double t, double d, int noSelect) {
    bool near = time - d < t && t < time + d;
    if (near && noSelect == 0) selected = 1;
    return near;
}

std::string ParamKey_cls::WriteText() const {
    std::string s;
    // Nine and six decimals as always where they hold the value exactly; more where they
    // do not, so that keys closer than the decimals, and the tangents computed from them,
    // read back as they were.
    s += platform::FormatFExact(time, 9) + " ";
    s += platform::FormatInt(type) + " ";
    s += platform::FormatFExact(value, 6) + " ";
    s += platform::FormatFExact(tangent, 6) + " ";
    s += platform::FormatFExact(ease, 6) + " ";
    s += "\r\n";
    return s;
}

namespace {

// Reads the next blank-separated number the way a stream extraction does: stops at the
// first field that does not start with a number. A number beyond a double's range ends the
// reading too, as a field that is no number does: no key holds a value it cannot draw.
class KeyLineReader {
public:
    explicit KeyLineReader(const std::string& line) : text_(line) {}
    bool Double(double& out) {
        if (failed_ || !SkipBlanks()) return Fail();
        double v = 0;
        bool inRange = true;
        std::string_view rest(text_.data() + pos_, text_.size() - pos_);
        const size_t used = platform::ReadNumber(rest, v, &inRange);
        if (used == 0 || (!inRange && v != 0) || !std::isfinite(v))
            return Fail();
        pos_ += used;
        out = v;
        return true;
    }
    bool Int(int32_t& out) {
        if (failed_ || !SkipBlanks()) return Fail();
        int v = 0;
        size_t used = 0;
        std::string_view rest(text_.data() + pos_, text_.size() - pos_);
        if (!platform::ParseInt(rest, v, &used)) return Fail();
        pos_ += used;
        out = v;
        return true;
    }

private:
    bool SkipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\n'))
            ++pos_;
        return pos_ < text_.size();
    }
    bool Fail() {
        failed_ = true;
        return false;
    }
    const std::string& text_;
    size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace

void ParamKey_cls::ReadText(const std::string& line) {
    KeyLineReader r(line);
    r.Double(time) && r.Int(type) && r.Double(value) && r.Double(tangent) && r.Double(ease);
}

// ---------------------------------------------------------------- parameter

Parameter_cls::Parameter_cls(const std::string& registryName_, const std::string& label_,
                             uint64_t updateFlags_, int timeDependDefault)
    : registryName(registryName_), label(label_), updateFlags(updateFlags_) {
    settings.Register(&timeDepend, "timeDepend=",
                      wxString::Format("%d", timeDependDefault & 0xFF));
    settings.Register(&periodic, "periodic=", "0");
    keys.emplace_back();
    keys.BuildSegments(periodic.value);
}

Parameter_cls::Parameter_cls(const Parameter_cls& other)
    : keys(other.keys),
      timeDepend(other.timeDepend),
      periodic(other.periodic),
      owner(other.owner),
      row(other.row),
      registryName(other.registryName),
      label(other.label),
      updateFlags(other.updateFlags),
      changeCounter(other.changeCounter),
      cachedValue(other.cachedValue),
      keyAxis_(other.keyAxis_) {
    RegisterSettings();
}

Parameter_cls::~Parameter_cls() = default;

void Parameter_cls::Assign(const Parameter_cls& other) {
    if (this == &other) return;
    keys = other.keys;
    timeDepend = other.timeDepend;
    periodic = other.periodic;
    owner = other.owner;
    row = other.row;
    registryName = other.registryName;
    label = other.label;
    updateFlags = other.updateFlags;
    changeCounter = other.changeCounter;
    cachedValue = other.cachedValue;
    keyAxis_ = other.keyAxis_;
    RegisterSettings();
}

void Parameter_cls::RegisterSettings() {
    // The group holds pointers to this object's own items: rebuild it after a copy.
    settings.Clear();
    settings.Register(&timeDepend, "timeDepend=", timeDepend.ValueText());
    settings.Register(&periodic, "periodic=", periodic.ValueText());
}

bool Parameter_cls::IsTimeDependent() const { return timeDepend.value; }
int Parameter_cls::GetPeriod() const {
    return periodic.value == INT32_MIN ? INT32_MAX : std::abs(periodic.value);
}
void Parameter_cls::SetTimeDependentValue(bool on) { timeDepend.value = on; }
void Parameter_cls::SetPeriod(int period) {
    periodic.value = period == INT32_MIN ? INT32_MAX : std::abs(period);
    keys.BuildSegments(periodic.value);
}

double Parameter_cls::GetKeyTime(int i) const {
    if (i < 0 || i >= GetKeyCount()) return -1;
    return keys[static_cast<size_t>(i)].time;
}

// ---------------------------------------------------------------- evaluation
// Evaluate and GetValue are defined in the header.

double Parameter_cls::GetSlope(int i, int j) const {
    if (i == j || i == -1 || j == -1) return 0.0;
    const ParamKey_cls& a = keys[static_cast<size_t>(i)];
    const ParamKey_cls& b = keys[static_cast<size_t>(j)];
    const double yj = WrappedRight(a.value, b.value, periodic.value);
    // Two keys at one time (only a file holds them) have no chord: an infinite tangent
    // would turn the neighbouring segments into NaN.
    if (b.time == a.time) return 0.0;
    // Huge values or keys very close together overflow the chord: keep it finite, so the
    // curve and the text written from it stay numbers.
    const double s = (yj - a.value) / (b.time - a.time);
    if (std::isnan(s)) return 0.0;
    return std::clamp(s, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

void Parameter_cls::UpdateAutoTangents() {
    const int n = GetKeyCount();
    if (n == 1) {
        // A lone key makes a constant curve: its automatic slope is 0. Left as it was, the
        // slope of a neighbour that was deleted (or undone) stays in the key and its text.
        ParamKey_cls& k = keys[0];
        if (k.type == PKT_HERMITE_AUTO || k.type == PKT_HERMITE_SEMIAUTO) k.tangent = 0;
        if (k.type == PKT_HERMITE_AUTO) k.ease = 0;
        keys.BuildSegments(periodic.value);
        return;
    }
    for (int i = 0; i < n; ++i) {
        ParamKey_cls& k = keys[static_cast<size_t>(i)];
        if (k.type != PKT_HERMITE_AUTO && k.type != PKT_HERMITE_SEMIAUTO) continue;
        double s = GetSlope(i > 0 ? i - 1 : 0, i < n - 1 ? i + 1 : n - 1);
        k.tangent = s;
        if (k.type == PKT_HERMITE_AUTO) k.ease = s;
    }
    // Every edit ends here: the evaluation's coefficients follow the keys.
    keys.BuildSegments(periodic.value);
}

bool Parameter_cls::IsCurveFinite() const {
    const size_t n = keys.size();
    const ParamKey_cls* k = keys.data();
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(k[i].time) || !std::isfinite(k[i].value) || !std::isfinite(k[i].tangent) ||
            !std::isfinite(k[i].ease))
            return false;
    for (size_t i = 0; i + 1 < n; ++i) {
        const ParamSegment_cls seg = ParamSegment_cls::Of(k[i], k[i + 1], periodic.value);
        // A linear (or step) segment runs between its two finite ends.
        if (!ParamSegment_cls::IsHermite(k[i].type)) {
            if (!std::isfinite(seg.first)) return false;
            continue;
        }
        // On a segment x runs from 0 to 1, so no partial sum of the cubic's evaluation
        // exceeds the sum of its terms' sizes: within the largest double, every value
        // between the keys is finite (summed in quarters, so the test cannot overflow).
        const double quarter = std::fabs(k[i].value) * 0.25 + std::fabs(seg.first) * 0.25 +
                               std::fabs(seg.second) * 0.25 + std::fabs(seg.third) * 0.25;
        if (!(quarter <= std::numeric_limits<double>::max() * 0.25)) return false;
    }
    return true;
}

bool Parameter_cls::StaysFiniteWithKey(double t, double value, double ease, int type) const {
    Parameter_cls trial(*this);
    t = ResolveTime(t);
    if (!timeDepend.value) t = 0;
    ParamKey_cls key;
    key.time = t;
    key.type = type < 0 ? GetKeyTypeAt(t) : type;
    key.value = value;
    key.ease = ease;
    const int i = trial.FindLastKeyWithin(t, MatchWidth(-1));
    if (i == -1)
        trial.keys.push_back(key);
    else
        trial.keys[static_cast<size_t>(i)] = key;
    trial.SortKeys();
    trial.UpdateAutoTangents();
    return trial.IsCurveFinite();
}

void Parameter_cls::SortKeys() {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const ParamKey_cls& a, const ParamKey_cls& b) { return a.time < b.time; });
}

// ---------------------------------------------------------------- searches

int Parameter_cls::FindKey(double t, double eps, int orBefore) const {
    t = ResolveTime(t);
    eps = MatchWidth(eps);
    const int n = GetKeyCount();
    const double lo = t - eps / 2, hi = t + eps / 2;
    for (int i = 0; i < n; ++i) {
        double kt = keys[static_cast<size_t>(i)].time;
        if (lo <= kt && kt < hi) return i;
    }
    if (orBefore != 1 || n == 0) return -1;
    for (int i = 0; i < n; ++i)
        if (keys[static_cast<size_t>(i)].time > hi) return i == 0 ? 0 : i - 1;
    return n - 1;
}

int Parameter_cls::FindLastKeyWithin(double t, double eps) const {
    t = ResolveTime(t);
    int found = -1;
    for (int i = 0; i < GetKeyCount(); ++i)
        if (std::fabs(keys[static_cast<size_t>(i)].time - t) < eps / 2) found = i;
    return found;
}

int Parameter_cls::FindKeyNear(double t, double d) const {
    t = ResolveTime(t);
    int found = -1;
    for (int i = 0; i < GetKeyCount(); ++i) {
        double kt = keys[static_cast<size_t>(i)].time;
        if (t - d < kt && kt < t + d) found = i;
    }
    return found;
}

int Parameter_cls::GetInsertIndex(double t, double eps) const {
    t = ResolveTime(t);
    eps = MatchWidth(eps);
    for (int i = 0; i < GetKeyCount(); ++i)
        if (keys[static_cast<size_t>(i)].time > t + eps / 2) return i;
    return GetKeyCount();
}

int Parameter_cls::NeighbourKeyIndex(double t, int dir) const {
    t = ResolveTime(t);
    const int n = GetKeyCount();
    if (n == 0) return -1;
    int at = FindKey(t, -1, 0);
    if (at != -1) return std::max(0, std::min(n - 1, at + dir));
    if (dir == -1) {
        int found = 0;
        for (int i = 0; i < n; ++i)
            if (keys[static_cast<size_t>(i)].time < t) found = i;
        return found;
    }
    if (dir == 1) {
        for (int i = 0; i < n; ++i)
            if (keys[static_cast<size_t>(i)].time > t) return i;
        return n - 1;
    }
    return 0;
}

int Parameter_cls::GetKeyTypeAt(double t) const {
    int i = FindKey(t, -1, 1);
    return i == -1 ? 0 : keys[static_cast<size_t>(i)].type;
}

double Parameter_cls::GetNextKeyTime(double t, double eps) const {
    t = ResolveTime(t);
    eps = MatchWidth(eps);
    if (keys.empty()) return t;
    for (const ParamKey_cls& k : keys)
        if (k.time > t + eps / 2) return k.time;
    return keys.back().time;
}

double Parameter_cls::GetPrevKeyTime(double t, double eps) const {
    t = ResolveTime(t);
    eps = MatchWidth(eps);
    if (keys.empty()) return t;
    double found = 0.0;
    for (const ParamKey_cls& k : keys)
        if (k.time < t - eps / 2) found = k.time;
    return found;
}

bool Parameter_cls::HasKeyAt(double t, double eps) const {
    if (!timeDepend.value) return true;
    return FindKey(t, eps, 0) != -1;
}

bool Parameter_cls::IsChangedAt(double t) {
    const double saved = cachedValue;
    const double curve = Evaluate(timeDepend.value ? t : 0.0, -1);
    cachedValue = saved;
    return saved != curve;
}

int Parameter_cls::GetFirstSelectedKey() const {
    for (int i = 0; i < GetKeyCount(); ++i)
        if (keys[static_cast<size_t>(i)].selected) return i;
    return -1;
}

int Parameter_cls::GetSelectedKeyCount() const {
    int n = 0;
    for (const ParamKey_cls& k : keys) n += k.selected ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------- selection

// Selection writes only the selection bytes, through SetSelected: it changes no value, so
// the evaluation's coefficients stay.
void Parameter_cls::DeselectKeys() {
    for (size_t i = 0; i < keys.size(); ++i) keys.SetSelected(i, 0);
}

void Parameter_cls::SelectKeyAt(double t, double d, int additive, int exclusive) {
    const ParamKeyList_cls& list = keys;
    int hit = -1;
    bool wasSelected = false;
    for (int i = 0; i < GetKeyCount(); ++i) {
        ParamKey_cls k = list[static_cast<size_t>(i)];
        if (k.IsNear(t, d, 1)) {
            hit = i;
            wasSelected = k.selected != 0;
            keys.SetSelected(static_cast<size_t>(i), 1);
            break;
        }
    }
    if (exclusive == 1 && !wasSelected && (additive != 1 || hit != -1)) {
        for (int i = 0; i < GetKeyCount(); ++i)
            if (i != hit) keys.SetSelected(static_cast<size_t>(i), 0);
    }
    if (row) row->SetCurrentKey(hit);
}

bool Parameter_cls::SelectKeysNear(double t, double dt, double v, double dv, bool stopAtFirst) {
    const ParamKeyList_cls& list = keys;
    bool any = false;
    for (size_t i = 0; i < list.size(); ++i) {
        const ParamKey_cls& k = list[i];
        if (t - dt < k.time && k.time < t + dt && v - dv < k.value && k.value < v + dv) {
            keys.SetSelected(i, 1);
            if (stopAtFirst) return true;
            any = true;
        }
    }
    return any;
}

bool Parameter_cls::SelectKeysInRect(double t0, double t1, double y0, double y1, bool state) {
    if (t0 > t1) std::swap(t0, t1);
    if (y0 > y1) std::swap(y0, y1);
    const ParamKeyList_cls& list = keys;
    const bool useValue = y0 != y1;
    bool any = false;
    for (size_t i = 0; i < list.size(); ++i) {
        const ParamKey_cls& k = list[i];
        if (k.time < t0 || k.time > t1) continue;
        if (useValue && (k.value < y0 || k.value > y1)) continue;
        keys.SetSelected(i, state ? 1 : 0);
        any = true;
    }
    return any;
}

bool Parameter_cls::HasSelectedKeyNear(double t, double dt, double v, double dv) const {
    for (const ParamKey_cls& k : keys)
        if (k.selected && t - dt < k.time && k.time < t + dt && v - dv < k.value &&
            k.value < v + dv)
            return true;
    return false;
}

// ---------------------------------------------------------------- text

std::string Parameter_cls::WriteText() const {
    std::string s = "Parameter_" + label + "\n";
    s += settings.WriteAll().utf8_string();
    s += "itemnum " + platform::FormatInt(GetKeyCount()) + "\n";
    for (const ParamKey_cls& k : keys) s += k.WriteText();
    return s;
}

void Parameter_cls::ReadText(ParamTextStream_cls& stream, const std::string& line) {
    // The whole line names the parameter: "Parameter_X" must not take "Parameter_XY".
    size_t end = line.size();
    while (end > 0 && (line[end - 1] == '\r' || line[end - 1] == '\n')) --end;
    const std::string head = "Parameter_" + label;
    if (end != head.size() || line.compare(0, end, head) != 0) return;
    keys.clear();
    std::string next;
    bool haveLine = false;
    while (stream.ReadLine(next)) {
        if (!settings.OfferLine(wxString::FromUTF8(next.c_str()))) {
            haveLine = true;
            break;
        }
    }
    // A hand-edited negative period would never finish wrapping: take its size.
    SetPeriod(periodic.value);
    long long n = 0;
    if (haveLine && next.compare(0, 8, "itemnum ") == 0 && next.size() > 8) {
        int64_t v = 0;
        if (platform::ParseInt64(std::string_view(next).substr(8), v)) n = v;
    }
    if (n < 0) n = 0;
    std::string keyLine;
    for (long long i = 0; i < n && stream.ReadLine(keyLine); ++i) {
        keys.emplace_back();
        keys.back().ReadText(keyLine);
    }
    UpdateAutoTangents();
    if (row) row->UpdateTimeDependToggle();
}

std::string Parameter_cls::SelectedKeysText() const {
    const int n = GetSelectedKeyCount();
    if (n == 0) return std::string();
    std::string s = "Parameter_" + label + "\n";
    s += "itemnum " + platform::FormatInt(n) + "\n";
    for (const ParamKey_cls& k : keys)
        if (k.selected) s += k.WriteText();
    return s;
}

void Parameter_cls::MarkKeyFrames(std::vector<bool>& marks,
                                  const std::function<void(int frame)>& markDataFrame) const {
    for (const ParamKey_cls& k : keys) {
        double f = GiSceneFrameCount * k.time + 0.1;
        if (!(f >= 0) || f >= static_cast<double>(marks.size())) continue;
        int frame = static_cast<int>(f);
        marks[static_cast<size_t>(frame)] = true;
        if (markDataFrame) markDataFrame(frame);
    }
}

// ---------------------------------------------------------------- POV-Ray text

std::string Parameter_cls::GetPovCode(const std::string& id) const {
    auto g = [](double v) { return platform::FormatG(v, 6); };
    const int n = GetKeyCount();
    if (!timeDepend.value || n <= 1) {
        // Without keys the curve evaluates to 0 everywhere: declare that.
        const double v = n == 0 ? 0.0 : keys[0].value;
        return "#declare " + id + " = " + g(v) + ";\n";
    }
    std::string s;
    for (int i = 0; i + 1 < n; ++i) {
        const ParamKey_cls& a = keys[static_cast<size_t>(i)];
        const ParamKey_cls& b = keys[static_cast<size_t>(i + 1)];
        const double tL = a.time, tR = b.time, len = tR - tL;
        const double yL = a.value;
        const double yR = WrappedRight(yL, b.value, periodic.value);
        if (i == 0 && tL != 0) {
            s += "#if (t0 <= " + g(tL) + ")\n";
            s += "\t#declare " + id + " = " + g(yL) + ";\n";
            s += "#elseif ";
        } else {
            s += i == 0 ? "#if " : "#elseif ";
        }
        s += "(t0 <= " + g(tR) + ")\n";
        s += "\t#declare rate = (t0 - " + g(tL) + ")/" + g(len) + ";\n";
        s += "\t#declare " + id + " = ";
        switch (a.type) {
        case PKT_HERMITE_AUTO:
        case PKT_HERMITE_SEMIAUTO:
        case PKT_HERMITE: {
            const double m0 = EffectiveTangent(a), m1 = EffectiveTangent(b);
            s += g(yL) + " + " + g(m0 * len) + "*rate + " +
                 g(3 * yR - (2 * m0 * len + 3 * yL) - m1 * len) + "*rate*rate + " +
                 g(2 * yL + m0 * len - 2 * yR + m1 * len) + "*rate*rate*rate;\n";
            break;
        }
        case PKT_STEP:
            s += g(yL) + ";\n";
            break;
        default:  // LINEAR, and codes only a file can hold, which evaluate as linear
            s += g(yL) + "+ rate * " + g(yR - yL) + ";\n";
            break;
        }
    }
    if (keys.back().time != 1.0) {
        // After the last key the curve holds that key's own value (not its wrapped image).
        s += "#else\n";
        s += "\t#declare " + id + " = " + g(keys.back().value) + ";\n";
    }
    s += "#end\n";
    return s;
}

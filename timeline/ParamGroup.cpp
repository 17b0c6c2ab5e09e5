// Parameter groups: evaluation, keying in named undo blocks, selection, the window hooks,
// the group text and names.
#include "timeline/ParamGroup.h"

#include "common/CommandHistory.h"
#include "platform/FileNumbers.h"
#include "timeline/ParamOwner.h"
#include "timeline/ParamTextStream.h"
#include "timeline/ParamUndoBlock.h"
#include "timeline/ParamViews.h"

#include <algorithm>

// Each label becomes one component whose registry name is the group name, a space and the label:
// group "Pos" with label "X" gives "Pos X". The dimension setting defaults to the label count as
// text, and a group built with no labels is marked as a container.
ParamGroup_cls::ParamGroup_cls(const std::string& name_, const std::vector<std::string>& labels,
                               uint64_t updateFlags, int timeDependDefault)
    : name(name_), displayName(name_) {
    settings.Register(&dimension, "dimension=",
                      wxString::FromUTF8(platform::FormatInt(static_cast<long long>(labels.size())).c_str()));
    components.reserve(labels.size());
    for (const std::string& label : labels) {
        components.emplace_back(name + " " + label, label, updateFlags, timeDependDefault);
        // A set owner marks the parameter as a group component; the parameter undo commands use
        // this to tell a component from a loose copy.
        components.back().owner = this;
    }
    container = labels.empty() ? 1 : 0;
}

ParamGroup_cls::~ParamGroup_cls() = default;

int ParamGroup_cls::Dimension() const {
    // Clamps the stored dimension to the components that exist: a value of 5 over 3 components
    // gives 3, and a negative value gives 0. Every per-component loop below uses this, so a
    // hand-edited count never indexes past the vector.
    return std::max(0, std::min(dimension.value, ComponentCount()));
}

void ParamGroup_cls::SetKeyAxis(ParamKeyAxis axis) {
    for (Parameter_cls& p : components) p.SetKeyAxis(axis);
}

// Evaluated as the owner's own lookups evaluate it (eps -1 is the axis's window), so the
// graph shows the curve that is used.
double ParamGroup_cls::CurveValue(int component, double t) const {
    if (component < 0 || component >= ComponentCount()) return 0.0;
    // Out-of-range components read as 0 rather than failing.
    return Component(component).Evaluate(t, -1);
}

std::vector<CurveKeyPoint> ParamGroup_cls::CurveKeys(int component) const {
    std::vector<CurveKeyPoint> out;
    if (component < 0 || component >= ComponentCount()) return out;
    for (const ParamKey_cls& key : Component(component).keys.Keys())
        out.push_back({key.time, key.value, key.selected != 0});
    return out;
}

// ---------------------------------------------------------------- evaluation and queries

std::vector<double> ParamGroup_cls::GetValues(double t, double eps) {
    std::vector<double> v;
    const int n = Dimension();
    v.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v.push_back(t == -1 ? Component(i).cachedValue : Component(i).GetValue(t, eps));
    return v;
}

void ParamGroup_cls::GetRGBA(double t, double eps, float out[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = i < ComponentCount() ? static_cast<float>(Component(i).GetValue(t, eps)) : 0.0f;
}

void ParamGroup_cls::GetRGBAConst(double t, double eps, float out[4]) const {
    for (int i = 0; i < 4; ++i)
        out[i] = i < ComponentCount() ? static_cast<float>(Component(i).Evaluate(t, eps)) : 0.0f;
}

bool ParamGroup_cls::IsConstant() const {
    // Checks every component, including those beyond the dimension.
    for (const Parameter_cls& p : components)
        if (p.IsTimeDependent()) return false;
    return true;
}

bool ParamGroup_cls::CheckChanged(std::vector<int>& counters) const {
    // A counter list of the wrong size (for example empty on first use) is rebuilt from the
    // current counters and reported as a change, so the caller refreshes once.
    if (counters.size() != components.size()) {
        counters.resize(components.size());
        for (size_t i = 0; i < components.size(); ++i) counters[i] = components[i].changeCounter;
        return true;
    }
    bool changed = false;
    // The loop does not stop at the first difference, so every stored counter is brought up to
    // date in one call.
    for (size_t i = 0; i < components.size(); ++i) {
        if (counters[i] != components[i].changeCounter) {
            counters[i] = components[i].changeCounter;
            changed = true;
        }
    }
    return changed;
}

Parameter_cls* ParamGroup_cls::FindParam(const std::string& registryName) {
    // Depth first: this group's own components are searched before any child's, and null children
    // are skipped.
    for (Parameter_cls& p : components)
        if (p.registryName == registryName) return &p;
    for (ParamGroup_cls* c : children)
        if (Parameter_cls* p = c ? c->FindParam(registryName) : nullptr) return p;
    return nullptr;
}

ParamOwner_cls* ParamGroup_cls::FindOwnerById(int id) const {
    // Child groups are searched only when this group is a container.
    if (owner && owner->GetOwnerPickId() == id) return owner;
    if (container) {
        for (const ParamGroup_cls* c : children)
            if (ParamOwner_cls* o = c ? c->FindOwnerById(id) : nullptr) return o;
    }
    return nullptr;
}

void ParamGroup_cls::MarkKeyFrames(std::vector<bool>& marks,
                                   const std::function<void(int frame)>& markDataFrame) const {
    for (const Parameter_cls& p : components) p.MarkKeyFrames(marks, markDataFrame);
}

bool ParamGroup_cls::HasSelectedKeyNear(double t, double dt, double v, double dv) const {
    for (const Parameter_cls& p : components)
        if (p.HasSelectedKeyNear(t, dt, v, dv)) return true;
    return false;
}

// ---------------------------------------------------------------- keying

void ParamGroup_cls::BeginBlockIfEnabled(const std::string& blockName) {
    // Only a flag value of exactly 1 opens blocks. Callers pair this with EndBlockIfEnabled under
    // the same name, so each edit between the two calls becomes one undo step.
    if (GbParamUndoEnabled == 1) GoCommandHistory.BeginBlock(wxString::FromUTF8(blockName.c_str()));
}

void ParamGroup_cls::EndBlockIfEnabled(const std::string& blockName) {
    if (GbParamUndoEnabled == 1) GoCommandHistory.EndBlock(wxString::FromUTF8(blockName.c_str()));
}

namespace {

// Whether the component's cachedValue may be keyed at t: a value that would make its curve
// infinite somewhere (next to a key of the opposite largest value, say) is not keyed, and
// the component takes its curve's value back, which the fields then show again.
bool MayKey(Parameter_cls& p, double t) {
    if (p.StaysFiniteWithKey(t, p.cachedValue, 0, -1)) return true;
    p.GetValue(t, -1);
    return false;
}

}  // namespace

void ParamGroup_cls::SetKeyFrame(const std::vector<double>& values, bool force, double t) {
    const int n = Dimension();
    // The cached values are written even when nothing ends up keyed. A shorter values list leaves
    // the later components' cached values as they were.
    for (int i = 0; i < n && i < static_cast<int>(values.size()); ++i)
        Component(i).cachedValue = values[static_cast<size_t>(i)];
    bool changed = force;
    // Stops at the first component that differs from its curve at t; force skips the check
    // entirely.
    for (int i = 0; i < n && !changed; ++i) changed = Component(i).IsChangedAt(t);
    if (!changed) return;
    std::vector<int> keyed;
    for (int i = 0; i < n; ++i)
        if (UsesComponent(i) && MayKey(Component(i), t)) keyed.push_back(i);
    if (keyed.empty()) return;
    BeginBlockIfEnabled("SetKeyFrame");
    for (int i : keyed) Component(i).KeyCachedValue(t, 0, 0, -1);
    EndBlockIfEnabled("SetKeyFrame");
}

std::vector<std::string> ParamGroup_cls::RefuseUnkeyableValues(double t) {
    std::vector<std::string> refused;
    // Only reports: nothing is keyed, but MayKey still gives each refused component its curve's
    // value back.
    for (int i = 0; i < Dimension(); ++i)
        if (Component(i).IsChangedAt(t) && !MayKey(Component(i), t)) refused.push_back(Component(i).registryName);
    return refused;
}

std::vector<std::string> ParamGroup_cls::UpdateChangedKeys(double t) {
    std::vector<std::string> refused;
    for (int i = 0; i < Dimension(); ++i) {
        if (!Component(i).IsChangedAt(t)) continue;
        // Each accepted component is keyed without a named block; refused ones are returned by
        // registry name.
        if (MayKey(Component(i), t)) Component(i).KeyCachedValue(t, 0, 0, -1);
        else refused.push_back(Component(i).registryName);
    }
    return refused;
}

void ParamGroup_cls::InsertKey(int component, double t, double value) {
    // A component index of 0 or more keys just that component; a negative index keys every used
    // component in one block.
    if (component >= 0) {
        if (component >= Dimension()) return;
        Parameter_cls& p = Component(component);
        // -9999 means "no value given": the key takes the curve's own value at t, and a key
        // already within 0.03 of t is left alone.
        if (value != -9999) {
            // Nothing to do when a key already sits within 0.03 of t and the curve already gives
            // this value there.
            if (p.HasKeyAt(t, 0.03) && p.GetValue(t, -1) == value) return;
        } else {
            if (p.HasKeyAt(t, 0.03)) return;
            value = p.GetValue(t, -1);
        }
        p.SetKeyAt(t, value, 0, 0);
        return;
    }
    BeginBlockIfEnabled("InsertKey");
    for (int i = 0; i < Dimension(); ++i) {
        if (!UsesComponent(i)) continue;
        Parameter_cls& p = Component(i);
        // Each used component is keyed at t with its current curve value, whether or not a key is
        // already there.
        p.SetKeyAt(t, p.GetValue(t, -1), 0, 0);
    }
    EndBlockIfEnabled("InsertKey");
}

bool ParamGroup_cls::DeleteKeyAt(double t) {
    BeginBlockIfEnabled("DeleteKey");
    bool any = false;
    // The call comes before || so that every component deletes its key, not only those up to the
    // first success.
    for (int i = 0; i < Dimension(); ++i) any = Component(i).DeleteKeyAt(t, -1) || any;
    EndBlockIfEnabled("DeleteKey");
    return any;
}

void ParamGroup_cls::DeleteSelectedKeys() {
    BeginBlockIfEnabled("DeleteSelectedKey");
    for (int i = 0; i < Dimension(); ++i) Component(i).DeleteSelectedKeys();
    EndBlockIfEnabled("DeleteSelectedKey");
}

bool ParamGroup_cls::MoveSelectedKeys(double dt, double dv, double eps, double tmin, double tmax,
                                      double vmin, double vmax) {
    // The named block opens only when a component is about to change, so a move that
    // changes nothing leaves no step behind.
    ParamUndoBlock_cls block("MoveSelectedKeyByXY", nullptr, GbParamUndoEnabled == 1);
    bool any = false;
    for (int i = 0; i < Dimension(); ++i)
        any = Component(i).MoveSelectedKeys(dt, dv, eps, tmin, tmax, vmin, vmax, &block) || any;
    return any;
}

void ParamGroup_cls::Flip() {
    BeginBlockIfEnabled("Flip");
    for (int i = 0; i < Dimension(); ++i) Component(i).FlipUndoable();
    EndBlockIfEnabled("Flip");
}

void ParamGroup_cls::Swap(int n) {
    const int dim = Dimension();
    // Needs at least two components to rotate and no more than the dimension: n = 3 on a
    // 3-dimension group is accepted, n = 4 is not.
    if (dim <= 1 || dim < n || n < 2) return;
    // Copied before the loop because component 0 is overwritten first. With n = 3, components 0,
    // 1, 2 end up holding the old 1, 2 and 0.
    const Parameter_cls first(Component(0));
    BeginBlockIfEnabled("Swap");
    for (int i = 0; i + 1 < n; ++i) Component(i).CopyFromUndoable(Component(i + 1));
    Component(n - 1).CopyFromUndoable(first);
    EndBlockIfEnabled("Swap");
}

void ParamGroup_cls::CopyFrom(const ParamGroup_cls& other) {
    // Groups of different dimension, or a copy onto itself, change nothing and open no block.
    if (Dimension() != other.Dimension() || &other == this) return;
    BeginBlockIfEnabled("CopyFromP");
    for (int i = 0; i < Dimension(); ++i) Component(i).CopyFromUndoable(other.Component(i));
    EndBlockIfEnabled("CopyFromP");
}

void ParamGroup_cls::SetTimeDependent(bool flag) {
    BeginBlockIfEnabled("SetTimeDependent");
    for (int i = 0; i < Dimension(); ++i) Component(i).SetTimeDependentUndoable(flag);
    EndBlockIfEnabled("SetTimeDependent");
}

void ParamGroup_cls::ScaleKeyTimes(double x) {
    // Not recorded for undo: no block is opened and the plain, non-undoable scaling is used.
    for (int i = 0; i < Dimension(); ++i) Component(i).ScaleKeyTimes(x);
}

// ---------------------------------------------------------------- selection

void ParamGroup_cls::DeselectKeys() {
    for (Parameter_cls& p : components) p.DeselectKeys();
}

void ParamGroup_cls::SelectKeyAt(double t, double d, int additive, int exclusive) {
    for (int i = 0; i < Dimension(); ++i) Component(i).SelectKeyAt(t, d, additive, exclusive);
}

bool ParamGroup_cls::SelectKeysNear(double t, double dt, double v, double dv, bool stopAtFirst) {
    bool any = false;
    for (int i = 0; i < Dimension(); ++i) {
        if (!UsesComponent(i)) continue;
        // The stopAtFirst flag only ends this walk at the first component with a hit; unused
        // components are never searched.
        const bool hit = Component(i).SelectKeysNear(t, dt, v, dv, true);
        any = any || hit;
        if (hit && stopAtFirst) break;
    }
    return any;
}

bool ParamGroup_cls::SelectKeysInRect(double t0, double t1, double y0, double y1, bool state) {
    bool any = false;
    for (int i = 0; i < Dimension(); ++i)
        if (UsesComponent(i)) any = Component(i).SelectKeysInRect(t0, t1, y0, y1, state) || any;
    return any;
}

namespace {
// Shared walk of the two selection-by-owner forms.
template <class Match>
bool SelectOwnerWalk(ParamGroup_cls& g, const Match& match) {
    bool changed = false;
    // Children are walked first and only in containers; then this group's own owner is selected
    // exactly when it matches and deselected otherwise.
    if (g.container) {
        for (ParamGroup_cls* c : g.children)
            if (c) changed = SelectOwnerWalk(*c, match) || changed;
    }
    if (!g.owner) return changed;
    const bool hit = match(*g.owner);
    bool mine = false;
    if (hit && !g.owner->IsOwnerSelected()) {
        // A newly selected owner also loses its dragged state. The header colour is redrawn only
        // when this owner's state actually flipped.
        g.owner->SetOwnerSelected(true);
        g.owner->ClearOwnerDragged();
        mine = true;
    } else if (!hit && g.owner->IsOwnerSelected()) {
        g.owner->SetOwnerSelected(false);
        mine = true;
    }
    if (mine && g.header) g.header->UpdateColour();
    // True when anything in this subtree changed selection.
    return changed || mine;
}
}  // namespace

bool ParamGroup_cls::SelectByOwnerId(int id) {
    return SelectOwnerWalk(*this, [id](const ParamOwner_cls& o) { return o.GetOwnerPickId() == id; });
}

bool ParamGroup_cls::SelectByOwner(const ParamOwner_cls* who) {
    return SelectOwnerWalk(*this, [who](const ParamOwner_cls& o) { return &o == who; });
}

// ---------------------------------------------------------------- user interface

void ParamGroup_cls::AttachGUI(ParamHeaderView_cls* headerView,
                               const std::vector<ParamRowView_cls*>& rowViews) {
    header = headerView;
    rows = rowViews;
}

void ParamGroup_cls::DestroyGUI() {
    // The pointers are dropped after the views are destroyed, so later Show, Hide and Refresh
    // calls skip them. Child groups are not visited.
    if (header) header->DestroyHeader();
    header = nullptr;
    for (ParamRowView_cls* r : rows)
        if (r) r->DestroyRow();
    rows.clear();
}

void ParamGroup_cls::HideGUI() {
    if (header) header->ShowLinkButton(false);
    for (ParamRowView_cls* r : rows)
        if (r) r->ShowRow(false);
    for (ParamGroup_cls* c : children) {
        if (!c) continue;
        // Child headers are hidden and each child's rows and grandchildren are hidden recursively,
        // whatever the child's folder state.
        if (c->header) c->header->ShowHeader(false);
        c->HideGUI();
    }
    if (header) {
        // The folder is closed and the panel laid out once, after all rows are hidden.
        header->SetFolderOpen(false);
        header->RelayoutPanel();
    }
}

void ParamGroup_cls::ShowGUI() {
    if (header) header->ShowLinkButton(true);
    for (ParamRowView_cls* r : rows)
        if (r) r->ShowRow(true);
    for (ParamGroup_cls* c : children) {
        if (!c) continue;
        if (c->header) {
            c->header->ShowHeader(true);
            // A child's rows are shown again only if its folder is open, so closed folders stay
            // collapsed after showing the parent.
            if (c->header->IsFolderOpen()) c->ShowGUI();
        }
    }
    if (header) header->RelayoutPanel();
}

void ParamGroup_cls::RefreshGUI() {
    // Children refresh first, whatever this group's own state is.
    for (ParamGroup_cls* c : children)
        if (c) c->RefreshGUI();
    // Rows update only while the group is active and its folder is open.
    if (!active || !header || !header->IsFolderOpen()) return;
    for (ParamRowView_cls* r : rows)
        if (r) r->UpdateState();
}

void ParamGroup_cls::UpdateTrackPanel() {
    if (header) header->UpdatePanel();
}

void ParamGroup_cls::SetActive(bool flag) {
    active = flag ? 1 : 0;
    for (ParamGroup_cls* c : children)
        if (c) c->SetActive(flag);
}

void ParamGroup_cls::SetMarked(bool flag) {
    marked = flag ? 1 : 0;
    UpdateTrackPanel();
}

void ParamGroup_cls::SetPressTime(double t) {
    for (Parameter_cls& p : components)
        if (p.row) p.row->SetPressTime(t);
}

void ParamGroup_cls::EndStripDrag() {
    for (Parameter_cls& p : components)
        if (p.row) p.row->EndDrag();
}

void ParamGroup_cls::StripDragMotion(const StripDragPoint& point) {
    for (Parameter_cls& p : components)
        if (p.row) p.row->DragMotion(point);
}

void ParamGroup_cls::StripDragStart(double t, bool setType, bool toStep) {
    for (Parameter_cls& p : components)
        if (p.row) p.row->DragStart(t, setType, toStep);
}

// ---------------------------------------------------------------- text and names

std::string ParamGroup_cls::WriteText() const {
    std::string s;
    // A container writes only its children's text; it has no header line of its own.
    if (container) {
        for (const ParamGroup_cls* c : children)
            if (c) s += c->WriteText();
        return s;
    }
    s = "-ParamGroup=" + name + "\n";
    s += settings.WriteAll().utf8_string();
    s += "Start\n";
    // Every component is written, including those beyond the dimension.
    for (const Parameter_cls& p : components) s += p.WriteText();
    return s;
}

void ParamGroup_cls::ReadText(ParamTextStream_cls& stream, const std::string& line) {
    std::string head = line;
    // Strips a trailing carriage return so files with Windows line endings still match the header.
    if (!head.empty() && head.back() == '\r') head.pop_back();
    // A header for another group is ignored without consuming further lines.
    if (head != "-ParamGroup=" + name) return;
    std::string next;
    while (stream.ReadLine(next)) {
        // Every line before "Start" is offered to the settings, so unknown lines are passed over
        // rather than ending the read.
        if (next == "Start") break;
        settings.OfferLine(wxString::FromUTF8(next.c_str()));
    }
    // A hand-edited count may not exceed the components this group has.
    dimension.value = Dimension();
    for (int i = 0; i < dimension.value; ++i) {
        if (!stream.ReadLine(next)) break;
        Component(i).ReadText(stream, next);
    }
    // The writer writes every component, also those beyond the dimension: read them back
    // where they follow, so that a saved project opens with all its keys.
    for (int i = dimension.value; i < ComponentCount(); ++i) {
        // Only peeked, so a line that is not the next component's header stays in the stream for
        // the caller.
        if (!stream.PeekLine(next) || next != "Parameter_" + Component(i).label) break;
        stream.ReadLine(next);
        Component(i).ReadText(stream, next);
    }
}

std::string ParamGroup_cls::GetPovCode() const {
    std::string s;
    for (int i = 0; i < Dimension(); ++i) {
        std::string id = Component(i).registryName;
        // Spaces become underscores, so "Pos X" is emitted under the identifier "Pos_X".
        std::replace(id.begin(), id.end(), ' ', '_');
        s += Component(i).GetPovCode(id);
    }
    return s;
}

namespace {
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    // An empty search text would match at every position forever.
    if (from.empty()) return;
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        // Scanning resumes after the inserted text, so replacing "a" with "aa" in "aa" gives
        // "aaaa" instead of looping.
        pos += to.size();
    }
}
}  // namespace

// Matches substrings, so renaming "Light1" to "Lamp1" also turns "Light10 X" into "Lamp10 X". The
// name field itself is not changed, so the group text is still written and read under the old
// name.
void ParamGroup_cls::Rename(const std::string& from, const std::string& to) {
    ReplaceAll(displayName, from, to);
    for (Parameter_cls& p : components) ReplaceAll(p.registryName, from, to);
    for (ParamGroup_cls* c : children)
        if (c) c->Rename(from, to);
}

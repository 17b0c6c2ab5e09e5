// Filter lists: editing, naming, project section, value access and services.
#include "filters/FilterCtrl.h"

#include <algorithm>
#include <string>

#include <wx/translation.h>

#include "common/CommandHistory.h"
#include "common/UserPattern.h"
#include "filters/ColorCurve.h"
#include "filters/CommandFilter.h"
#include "filters/FilterBG.h"
#include "filters/FilterBoolean.h"
#include "filters/FilterCopy.h"
#include "filters/FilterObject.h"
#include "scene/PovRayCtrl.h"
#include "scene/PovText.h"
#include "filters/FilterDataBox.h"
#include "filters/FilterFiltering.h"
#include "filters/FilterFog.h"
#include "filters/FilterGrid.h"
#include "scene/PovRayCtrl.h"
#include "scene/PovText.h"
#include "filters/FilterListView.h"
#include "filters/FilterStick.h"
#include "timeline/ParamGroup.h"
#include "timeline/ParamTextStream.h"
#include "timeline/Parameter.h"

FilterCtrl_cls* GpFilterCtrls[3] = {nullptr, nullptr, nullptr};

// Maps a filter kind to a new filter of its class and returns null for any other kind. AddFilter
// then refuses the kind, and ReadSection skips its block. The list may be null, as it is for
// ReadSection's temporary filter.
std::unique_ptr<FilterBase_cls> MakeFilter(int kind, FilterCtrl_cls* list) {
    switch (kind) {
        case FILTER_BOOLEAN: return std::make_unique<FilterBoolean_cls>(list);
        case FILTER_DATABOX: return std::make_unique<FilterDataBox_cls>(list);
        case FILTER_FILTERING: return std::make_unique<FilterFiltering_cls>(list);
        case FILTER_COPY: return std::make_unique<FilterCopy_cls>(list);
        case FILTER_FOG: return std::make_unique<FilterFog_cls>(list);
        case FILTER_GRID: return std::make_unique<FilterGrid_cls>(list);
        case FILTER_BG: return std::make_unique<FilterBG_cls>(list);
        case FILTER_OBJECT: return std::make_unique<FilterObject_cls>(list);
        case FILTER_STICK: return std::make_unique<FilterStick_cls>(list);
        default: return nullptr;
    }
}

FilterCtrl_cls::FilterCtrl_cls(int listIndex) : listIndex_(listIndex) {}

FilterCtrl_cls::~FilterCtrl_cls() = default;

// Returns null for an unknown kind. Data is copied only when `source` has the same kind, so a
// source of another kind leaves the new filter at its defaults. The name is made unique before the
// parameters are renamed after it, and the view learns of the filter only after it sits in
// `filters_`.
FilterBase_cls* FilterCtrl_cls::AddFilter(int kind, int position, const FilterData_cls* source,
                                          const ParamGroup_cls* t, const ParamGroup_cls* r,
                                          const ParamGroup_cls* s) {
    std::unique_ptr<FilterBase_cls> f = MakeFilter(kind, this);
    if (!f) return nullptr;
    FilterData_cls* data = f->GetData();
    // Taken before CopyFrom, which overwrites filterName with the source's name.
    const wxString kindPattern = data->filterName.Value();
    if (source && source->Kind() == kind) data->CopyFrom(*source, t, r, s);
    // Edits and commands find their filter by name: a name read empty takes the kind's
    // pattern, and one another filter of the list holds is made unique.
    const wxString wanted = data->filterName.Value().empty() ? kindPattern : data->filterName.Value();
    const wxString name = UniqueName(wanted);
    lastRename_.clear();
    // A note is made only for a copied filter whose plain name was taken, as when "Sky" becomes
    // "Sky (2)". A name with one integer conversion is expected to receive a number, so changing
    // it is not reported.
    if (source && UserPattern_cls::CountIntConversions(wanted) != 1 && name != wanted)
        lastRename_ = wxString::Format(wxGetTranslation("Filter \"%s\": another filter of its list has this name; this one is now \"%s\"."),
                                       wanted, name);
    data->filterName.text = name;
    data->RenameParams(name.utf8_string());
    // Any index outside 0..Count() appends; ReadSection passes -1 for this.
    if (position < 0 || position > Count()) position = Count();
    FilterBase_cls* made = f.get();
    filters_.insert(filters_.begin() + position, std::move(f));
    if (view_) view_->FilterAdded(made, position);
    return made;
}

// The view is told before the erase so it can still read the filter. The erase destroys the
// filter, so any pointer still held to it dangles afterwards.
void FilterCtrl_cls::DeleteFilter(int index) {
    if (index < 0 || index >= Count()) return;
    FilterBase_cls* f = GetNode(index);
    if (view_) view_->FilterRemoving(f, index);
    filters_.erase(filters_.begin() + index);
}

// Always removes index 0, so the view sees each removal at index 0 until the list is empty.
void FilterCtrl_cls::DeleteAll() {
    while (Count() > 0) DeleteFilter(0);
}

// Swaps the two slots rather than shifting the ones between. For an offset of ±1 that is a
// one-step move; a target outside the list changes nothing.
void FilterCtrl_cls::MoveFilter(int index, int offset) {
    const int to = index + offset;
    if (index < 0 || index >= Count() || to < 0 || to >= Count()) return;
    std::swap(filters_[static_cast<size_t>(index)], filters_[static_cast<size_t>(to)]);
    if (view_) view_->FiltersSwapped(index, offset);
}

// Handles only the first selected filter. The pushed pair holds a command with kind -1 and the
// filter's name, and one with its kind and data at the same index, so the history can both remove
// and remake it. Redo then runs the pushed step at once.
void FilterCtrl_cls::DeleteSelected() {
    for (int i = 0; i < Count(); ++i) {
        FilterBase_cls* f = GetNode(i);
        if (!f->GetData()->selected) continue;
        const wxString name = f->GetData()->filterName.Value();
        GoCommandHistory.Push(new CommandFilterMake_cls(this, -1, i, nullptr, name),
                              new CommandFilterMake_cls(this, f->Kind(), i, f->GetData()));
        GoCommandHistory.Redo();
        return;
    }
}

// A selected filter that cannot move, such as the first one with offset -1, is passed over, and
// the next selected one is tried. The inverse command moves back from i + offset by -offset.
void FilterCtrl_cls::MoveSelected(int offset) {
    for (int i = 0; i < Count(); ++i) {
        if (!GetNode(i)->GetData()->selected) continue;
        if (i + offset < 0 || i + offset >= Count()) continue;
        GoCommandHistory.Push(new CommandFilterMove_cls(this, i, offset),
                              new CommandFilterMove_cls(this, i + offset, -offset));
        GoCommandHistory.Redo();
        return;
    }
}

// Selects `filter` and deselects every other filter of this list; null deselects all. The view
// hears only of filters whose SetSelected reports a change, and the result is true when any did.
bool FilterCtrl_cls::SelectFilter(const FilterBase_cls* filter) {
    bool changed = false;
    for (auto& f : filters_)
        if (f->SetSelected(f.get() == filter)) {
            changed = true;
            if (view_) view_->FilterSelectionChanged(f.get());
        }
    return changed;
}

// With the cross-list callback set, selection is left wholly to it; otherwise only this list
// changes.
void FilterCtrl_cls::SelectEverywhere(FilterBase_cls* filter) {
    if (selectAcrossLists)
        selectAcrossLists(filter);
    else
        SelectFilter(filter);
}

FilterBase_cls* FilterCtrl_cls::GetNode(int index) const {
    return index >= 0 && index < Count() ? filters_[static_cast<size_t>(index)].get() : nullptr;
}

// Gives -1 for null and for a filter that is not in this list.
int FilterCtrl_cls::IndexOf(const FilterBase_cls* filter) const {
    for (int i = 0; i < Count(); ++i)
        if (filter && filters_[static_cast<size_t>(i)].get() == filter) return i;
    return -1;
}

// Needs an exact match. AddFilter keeps names unique, so the first match is the only one.
FilterBase_cls* FilterCtrl_cls::FindByName(const wxString& name) const {
    for (const auto& f : filters_)
        if (f->GetData()->filterName.Value() == name) return f.get();
    return nullptr;
}

// `rest` is left untouched when no filter name matches.
FilterBase_cls* FilterCtrl_cls::FindByAddressName(const wxString& address, wxString* rest) const {
    // A name may itself hold "::": the longest name the address starts with is the filter's
    // (names are unique, and no settings key starts with a name's tail).
    FilterBase_cls* best = nullptr;
    // For example, with filters "A" and "A::B" and the address "A::B::BGScale=", both prefixes
    // match. The longer "A::B::" wins, and `rest` becomes "BGScale=".
    size_t bestLength = 0;
    for (const auto& f : filters_) {
        const wxString prefix = f->GetData()->filterName.Value() + "::";
        if (address.StartsWith(prefix) && (!best || prefix.length() > bestLength)) {
            best = f.get();
            bestLength = prefix.length();
        }
    }
    if (best && rest) *rest = address.Mid(bestLength);
    return best;
}

wxString FilterCtrl_cls::UniqueName(const wxString& pattern) const {
    // A name read from a file is used as the pattern too: only an integer conversion is
    // ever substituted, and a name without one stands for itself ('%' and all) while it is
    // free. Count() + 1 distinct tries always find a free name.
    const bool numbered = UserPattern_cls::CountIntConversions(pattern) == 1;
    // With one integer conversion, the numbers 0..Count() are tried in turn; those are Count() + 1
    // names for Count() filters.
    if (numbered) {
        for (long long i = 0; i <= Count(); ++i) {
            const wxString name = UserPattern_cls::ExpandOne(pattern, i);
            if (!FindByName(name)) return name;
        }
    }
    // Reached only by a pattern without exactly one integer conversion.
    if (!FindByName(pattern)) return pattern;
    // For example, with "Sky" and "Sky (2)" taken, the result is "Sky (3)". Tries 2..Count()+2
    // again outnumber the filters.
    for (long long i = 2; i <= Count() + 2; ++i) {
        const wxString name = pattern + wxString::Format(" (%lld)", i);
        if (!FindByName(name)) return name;
    }
    return pattern;  // not reached: the tries outnumber the filters
}

// Pick ids start at 20, with 20 per list. Id 47 gives list (47-20)/20 = 1 and index 27 % 20 = 7.
// The index is always below 20, so no filter past position 19 is returned.
FilterBase_cls* FilterCtrl_cls::FilterForPickId(int id) const {
    if (id < 20) return nullptr;
    const int list = (id - 20) / 20, index = (id - 20) % 20;
    return list == listIndex_ ? GetNode(index) : nullptr;
}

// ReadSection reads this layout back: one begin/end pair per list index, with each filter's text
// between -FilterBegin and -FilterEnd.
std::string FilterCtrl_cls::WriteSection() {
    const std::string i = std::to_string(listIndex_);
    std::string out = "---FilterCtrl" + i + "Begin\n";
    for (auto& f : filters_) out += "-FilterBegin\n" + f->WriteText() + "-FilterEnd\n";
    out += "---FilterCtrl" + i + "End\n";
    return out;
}

// Returns 0 both for a line that opens no section of this list and for a section read whole, so a
// caller can offer the line to each list. Otherwise it returns the number of blocks skipped. The
// line after -FilterBegin must be "FilterType=".
int FilterCtrl_cls::ReadSection(ParamTextStream_cls& stream, const std::string& line,
                                FilterCtrl_cls* const lists[3]) {
    const std::string i = std::to_string(listIndex_);
    if (line != "---FilterCtrl" + i + "Begin") return 0;
    const std::string endLine = "---FilterCtrl" + i + "End";
    int skipped = 0;
    std::string l;
    while (stream.ReadLine(l) && l != endLine) {
        if (l != "-FilterBegin") continue;
        ConfItemINT_cls kindItem;
        kindItem.Init("FilterType=", "");
        // Stays -1 when the line is not parsed; MakeFilter returns null for that.
        kindItem.value = -1;
        // End of input right after -FilterBegin ends the section.
        if (!stream.ReadLine(l)) break;
        const bool hasKind = kindItem.ParseLine(wxString::FromUTF8(l));
        std::unique_ptr<FilterBase_cls> temp = hasKind ? MakeFilter(kindItem.value, nullptr) : nullptr;
        if (!temp) {
            // Unknown kind or no "FilterType=" line: skip to the block's end so the rest of
            // the section still reads.
            ++skipped;
            // The block is already closed, so the next line starts a fresh search.
            if (l == "-FilterEnd") continue;
            // Stopping at the section's end line too keeps a block without -FilterEnd from
            // swallowing the rest of the file.
            while (stream.ReadLine(l) && l != "-FilterEnd" && l != endLine) {}
            if (l == endLine) break;
            continue;
        }
        temp->GetData()->ReadText(stream);
        // Values read out of range are brought into range; the returned text is kept as a note for
        // the reader.
        const wxString bounded = temp->GetData()->BoundValues();
        if (!bounded.empty()) readNotes_.push_back(bounded);
        const int target = FilterListOfKind(kindItem.value);
        FilterCtrl_cls* into = lists && lists[target] ? lists[target] : this;
        // The filter is copied out of the temporary, which dies at the end of this pass. The name
        // is made unique in the target list, which may differ from this one when the kind belongs
        // elsewhere and `lists` has that slot.
        into->AddFilter(kindItem.value, -1, temp->GetData(), nullptr, nullptr, nullptr);
        // AddFilter clears lastRename_ on each call, so this sees only the rename of the filter
        // just added.
        if (!into->lastRename_.empty()) readNotes_.push_back(into->lastRename_);
    }
    return skipped;
}

// The address is "<filter name>::<key>", as GetItemAddress builds it. The value is set and bounded
// even without a view; the view also hears which values were bounded.
void FilterCtrl_cls::SetValueByAddress(const wxString& address, double x, int n) {
    wxString key;
    FilterBase_cls* f = FindByAddressName(address, &key);
    if (!f) return;
    f->GetData()->SetValueByKey(key, x, n);
    const wxString bounded = f->GetData()->BoundValues();
    if (view_) {
        view_->FilterChanged(f);
        if (!bounded.empty()) view_->FilterValuesBounded(f, bounded);
    }
}

void FilterCtrl_cls::SetTextByAddress(const wxString& address, const wxString& text) {
    wxString key;
    FilterBase_cls* f = FindByAddressName(address, &key);
    // The name is refused here: setting it would skip the uniqueness check and RenameParams that
    // AddFilter applies. Only string items take text.
    if (!f || key == "FilterName=") return;
    ConfItem_cls* item = f->GetData()->settings.Find(key);
    if (!item || item->typeCode != CONF_STR) return;
    item->text = text;
    if (view_) view_->FilterChanged(f);
}

void FilterCtrl_cls::SetKeyByNames(const wxString& filterName, const std::string& paramName,
                                   const std::vector<double>& values) {
    FilterBase_cls* f = FindByName(filterName);
    if (!f) return;
    ParamGroup_cls* g = f->GetData()->FindParam(paramName);
    // A value count that differs from the group's component count is ignored.
    if (!g || g->ComponentCount() != static_cast<int>(values.size())) return;
    g->SetKeyFrame(values, true, -1);
    if (view_) view_->FilterChanged(f);
}

// Searches the group, translate, rotation and scale of each filter, skipping null groups, and
// returns the first match. Colour curves are not searched; FindByAddress reaches those.
Parameter_cls* FilterCtrl_cls::FindParam(const std::string& registryName) const {
    for (const auto& f : filters_) {
        FilterData_cls* d = f->GetData();
        for (ParamGroup_cls* g : {d->group, d->translate, d->rotation, d->scale})
            if (g)
                if (Parameter_cls* p = g->FindParam(registryName)) return p;
    }
    return nullptr;
}

// Address fields are separated by a line feed, which no filter or record name holds (each
// is one settings line): the list index, then the registry name of a group's component, or
// the filter name, the record name and the component index of a colour curve's.
std::string FilterCtrl_cls::AddressOf(const Parameter_cls& p) const {
    const std::string list = std::to_string(listIndex_) + "\n";
    for (const auto& f : filters_) {
        FilterData_cls* d = f->GetData();
        for (ParamGroup_cls* g : {d->group, d->translate, d->rotation, d->scale})
            if (g && g->FindParam(p.registryName) == &p) return list + p.registryName;
        for (const ColorCurve_cls* c : d->colors) {
            if (!c || !c->curve) continue;
            for (int k = 0; k < c->curve->ComponentCount(); ++k)
                if (&c->curve->Component(k) == &p)
                    return list + d->Name() + "\n" + c->name + "\n" + std::to_string(k);
        }
    }
    // Empty when `p` belongs to no filter of this list.
    return std::string();
}

// Reverses AddressOf. The first field must be this list's index. A remainder without a line feed
// is a registry name; otherwise its last two fields are the record and the component, and the text
// before them is the filter name.
Parameter_cls* FilterCtrl_cls::FindByAddress(const std::string& address) const {
    const size_t a = address.find('\n');
    if (a == std::string::npos || address.substr(0, a) != std::to_string(listIndex_)) return nullptr;
    const std::string rest = address.substr(a + 1);
    const size_t c = rest.rfind('\n');
    if (c == std::string::npos) return rest.empty() ? nullptr : FindParam(rest);
    // With c == 0, c - 1 would wrap to npos and rfind would search the whole string again. An
    // empty filter field is therefore refused. Tracing "Sky\nTop\n2" gives c = 7, b = 3, "Sky",
    // "Top" and "2".
    const size_t b = c == 0 ? std::string::npos : rest.rfind('\n', c - 1);
    if (b == std::string::npos) return nullptr;
    const std::string filterName = rest.substr(0, b);
    const std::string recordName = rest.substr(b + 1, c - b - 1);
    const std::string digits = rest.substr(c + 1);
    // Only one or two decimal digits are accepted, so stoi can neither throw nor overflow; the
    // component is then checked against the curve's count.
    if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
        return nullptr;
    const int component = std::stoi(digits);
    const FilterBase_cls* f = FindByName(wxString::FromUTF8(filterName.c_str()));
    if (!f) return nullptr;
    for (ColorCurve_cls* record : f->GetData()->colors)
        if (record && record->curve && record->name == recordName && component < record->curve->ComponentCount())
            return &record->curve->Component(component);
    return nullptr;
}

// Every weight starts at 1, and each Boolean and Filtering filter then applies its own weights in
// list order. `weights` must hold particles.count floats.
void FilterCtrl_cls::ComputeWeights(const FilterParticles_cls& particles, double time, float* weights,
                                    int threads) {
    std::fill(weights, weights + particles.count, 1.0f);
    for (auto& f : filters_)
        if (f->Kind() == FILTER_BOOLEAN || f->Kind() == FILTER_FILTERING)
            f->ApplyWeights(particles, weights, time, threads);
}

// True only for an enabled Boolean filter whose border factor is nonzero.
bool FilterCtrl_cls::HasBorderBoolean() const {
    for (const auto& f : filters_)
        if (f->Kind() == FILTER_BOOLEAN) {
            const auto* d = static_cast<const FilterBooleanData_cls*>(f->GetData());
            if (d->filterValid.value && d->borderFactor.value != 0.0f) return true;
        }
    return false;
}

std::vector<FilterStick_cls*> FilterCtrl_cls::GetEnabledSticks() const {
    std::vector<FilterStick_cls*> out;
    for (const auto& f : filters_)
        if (f->Kind() == FILTER_STICK && f->GetData()->filterValid.value) out.push_back(static_cast<FilterStick_cls*>(f.get()));
    return out;
}

// The first Copy filter, enabled or not; FindFog likewise returns the first Fog filter.
FilterCopy_cls* FilterCtrl_cls::FindCopy() const {
    for (const auto& f : filters_)
        if (f->Kind() == FILTER_COPY) return static_cast<FilterCopy_cls*>(f.get());
    return nullptr;
}

FilterFog_cls* FilterCtrl_cls::FindFog() const {
    for (const auto& f : filters_)
        if (f->Kind() == FILTER_FOG) return static_cast<FilterFog_cls*>(f.get());
    return nullptr;
}

std::vector<FilterBG_cls*> FilterCtrl_cls::GetEnabledBGs() const {
    std::vector<FilterBG_cls*> out;
    for (const auto& f : filters_)
        if (f->Kind() == FILTER_BG && f->GetData()->filterValid.value) out.push_back(static_cast<FilterBG_cls*>(f.get()));
    return out;
}

// Calls WritePov on every BG filter, enabled or not, in list order; all of them share one context.
void FilterCtrl_cls::PovBG(wxString& out, double t, PovBGContext_cls& context) {
    for (auto& f : filters_)
        if (f->Kind() == FILTER_BG) static_cast<FilterBG_cls*>(f.get())->WritePov(out, t, context);
}

// Only the first enabled DataBox counts.
FilterDataBoxData_cls* FilterCtrl_cls::GetEnabledDataBoxData() const {
    for (const auto& f : filters_)
        if (f->Kind() == FILTER_DATABOX && f->GetData()->filterValid.value)
            return static_cast<FilterDataBoxData_cls*>(f->GetData());
    return nullptr;
}

// The context lives in bgRun_ from call to call, so its set of common files written survives
// between frames. Only commonWritten makes a round trip through the controller. Failure and notes
// are emptied on each call.
void FilterCtrl_cls::PovBG(wxString& out, double t, PovRayCtrl_cls& ctrl) {
    if (!bgRun_) bgRun_ = std::make_unique<PovBGContext_cls>();
    bgRun_->pathPrefix = ctrl.GetPathPrefix(true).utf8_string();
    bgRun_->commonWritten = ctrl.bgCommonWritten ? 1u : 0u;
    bgRun_->failure.clear();
    bgRun_->notes.clear();
    PovBG(out, t, *bgRun_);
    ctrl.bgCommonWritten = bgRun_->commonWritten ? 1 : 0;
    // A common file the scene includes but that is missing fails the export.
    if (!bgRun_->failure.empty() && ctrl.sceneFailure.empty()) ctrl.sceneFailure = bgRun_->failure;
    // Notes are appended, so they collect over the frames of a run.
    ctrl.sceneNotes.insert(ctrl.sceneNotes.end(), bgRun_->notes.begin(), bgRun_->notes.end());
}

// An object or grid counts only when it is enabled and ShownByEye holds.
bool FilterCtrl_cls::HasEnabledObjectOrGrid() const {
    for (const auto& f : filters_)
        if ((f->Kind() == FILTER_OBJECT || f->Kind() == FILTER_GRID) && f->GetData()->filterValid.value &&
            f->GetData()->ShownByEye())
            return true;
    return false;
}

wxString FilterCtrl_cls::PovObjectDeclares(const PovObjectStyle_cls& style, int dataFrame) {
    std::vector<FilterObject_cls*> imports;
    for (auto& f : filters_)
        if (f->Kind() == FILTER_OBJECT) {
            auto* o = static_cast<FilterObject_cls*>(f.get());
            if (o->Data()->objectType.value != OBJECT_IMPORT) continue;
            // A mesh that no object shows is neither read nor declared.
            if (!o->Data()->filterValid.value || !o->Data()->ShownByEye()) continue;
            // A negative frame, as from the overload without arguments, loads no mesh.
            if (dataFrame >= 0) o->Data()->LoadMesh(dataFrame);
            imports.push_back(o);
        }
    // Every import has a name of its own, so every object shows its own mesh. A mesh2 file
    // declares a name of its choosing, which another file may declare too: its copy is
    // taken under the import's name right after its include, and all includes come before
    // the meshes built from memory (the first of which keeps "MESH_OBJECT").
    wxString files, built;
    for (size_t k = 0; k < imports.size(); ++k) {
        const bool file = imports[k]->Data()->mesh.FromPovFile();
        const wxString name = file ? wxString::Format("MESH_IMPORT_%d", int(k))
                              : k == 0 ? wxString("MESH_OBJECT")
                                       : wxString::Format("MESH_OBJECT_%d", int(k));
        (file ? files : built) << imports[k]->PovDeclare(style, name);
    }
    // Meshes declared from files come first, ahead of those built from memory.
    return files + built;
}

// Objects and grids are written interleaved in list order. Each filter decides for itself what to
// write.
void FilterCtrl_cls::PovObjects(wxString& out, double time, int mode, unsigned indentCount,
                                const wxString& copyTransform, const PovObjectStyle_cls& style) {
    const wxString indent = PovIndent(indentCount);
    const GLCamera_cls defaultCamera;
    for (auto& f : filters_) {
        if (f->Kind() == FILTER_OBJECT) {
            out << static_cast<FilterObject_cls*>(f.get())->PovObject(time, copyTransform, mode, indent, style);
        } else if (f->Kind() == FILTER_GRID) {
            // Each grid works on its own copy of the camera.
            const GLCamera_cls camera = style.camera ? *style.camera : defaultCamera;
            static_cast<FilterGrid_cls*>(f.get())->PovGrid(out, time, mode, indent, camera, style.lineWidth);
        }
    }
}

// Uses the controller's style and a frame of -1, so no mesh is loaded.
wxString FilterCtrl_cls::PovObjectDeclares() { return PovObjectDeclares(PovObjectStyle_cls::FromController(), -1); }

// A negative indent is taken as 0. The style points at the caller's camera only for the length of
// this call.
void FilterCtrl_cls::PovObjects(wxString& out, double time, int mode, int indentCount, const GLCamera_cls& camera,
                                float lineWidth) {
    PovObjectStyle_cls style = PovObjectStyle_cls::FromController();
    style.camera = &camera;
    style.lineWidth = lineWidth;
    PovObjects(out, time, mode, unsigned(indentCount < 0 ? 0 : indentCount), povCopyTransform_, style);
}

// True when any enabled object's texture uses functions.
bool FilterCtrl_cls::ObjectsUseFunctions() const {
    for (const auto& f : filters_)
        if (f->Kind() == FILTER_OBJECT && f->GetData()->filterValid.value &&
            static_cast<const FilterObject_cls*>(f.get())->Data()->texture.UsesFunctions())
            return true;
    return false;
}

void FilterCtrl_cls::RefreshObjectGUIs() {
    if (!view_) return;
    for (auto& f : filters_)
        if (f->Kind() == FILTER_OBJECT) view_->FilterChanged(f.get());
}

// Updates each filter's transform at `time`, enabled or not.
void FilterCtrl_cls::UpdateTransforms(double time) {
    for (auto& f : filters_) f->GetData()->UpdateTransform(time);
}

// The reverse of FindByAddressName. The filter whose data holds `value` gives "<name>::<key>", and
// the result is empty when no filter holds it.
wxString FilterCtrl_cls::GetItemAddress(const void* value) const {
    for (const auto& f : filters_) {
        const wxString key = f->GetData()->KeyOf(value);
        if (!key.empty()) return f->GetData()->filterName.Value() + "::" + key;
    }
    return "";
}

// Each overload also passes the value converted to int, so a float of 2.7 gives 2. Text values go
// to CommandFilterText_cls instead.
CommandItem_cls* FilterCtrl_cls::MakeValueCommand(const wxString& address, int value, uint64_t flags) {
    return new CommandFilterValue_cls(this, address, value, value, flags);
}
CommandItem_cls* FilterCtrl_cls::MakeValueCommand(const wxString& address, unsigned value, uint64_t flags) {
    return new CommandFilterValue_cls(this, address, value, static_cast<int>(value), flags);
}
CommandItem_cls* FilterCtrl_cls::MakeValueCommand(const wxString& address, float value, uint64_t flags) {
    return new CommandFilterValue_cls(this, address, value, static_cast<int>(value), flags);
}
CommandItem_cls* FilterCtrl_cls::MakeValueCommand(const wxString& address, double value, uint64_t flags) {
    return new CommandFilterValue_cls(this, address, value, static_cast<int>(value), flags);
}
CommandItem_cls* FilterCtrl_cls::MakeValueCommand(const wxString& address, const wxString& value, uint64_t flags) {
    return new CommandFilterText_cls(this, address, value, flags);
}

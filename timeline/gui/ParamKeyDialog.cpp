// The key dialog of a linked group: one value per component, the interpolation type and
// the ease factor, written to every component at the key's time in one undo block.
#include "timeline/gui/ParamKeyDialog.h"

#include "timeline/ParamGroup.h"

#include "common/gui/MessageHelpers.h"
#include "common/gui/MultiInputDialog.h"
#include "platform/ProgramPaths.h"
#include "timeline/ParamViews.h"

#include <wx/ctrlsub.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <memory>

wxIcon NumericalIcon() {
    wxIcon icon;
    const std::string path = platform::FindProgramData("ICONS/Numerical.png");
    if (!platform::PathExists(path)) return icon;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxLogNull quiet;
    wxBitmap bitmap;
    if (bitmap.LoadFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG) && bitmap.IsOk())
        icon.CopyFromBitmap(bitmap);
    return icon;
}

void TellCurveNotFinite(wxWindow* parent, const std::string& name) {
    ShowMessageBox(parent,
                   FormatMessageText(wxGetTranslation("With these values the curve of \"{}\" would not stay "
                                                      "finite. The key keeps its values."),
                                     {name}),
                   wxGetTranslation("Value refused"));
}

void TellFieldCurveNotFinite(wxWindow* parent, const std::vector<std::string>& names) {
    if (names.empty()) return;
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "\"" : ", \"") + name + "\"";
    ShowMessageBox(parent,
                   FormatMessageText(wxGetTranslation("With the value typed the curve of {} would not stay finite. "
                                                      "It is not keyed, and the field shows the curve's value again."),
                                     {list}),
                   wxGetTranslation("Value refused"));
}

void EditKeyDialog(ParamGroup_cls& group, const wxPoint& position, int dx, int dy, int frame, double t) {
    const int n = group.Dimension();
    if (n == 0) return;
    // The header row implements the group's header view; its window parents the dialog.
    wxWindow* parent = dynamic_cast<wxWindow*>(group.header);
    auto* dialog = new MultiInputDialog_cls(nullptr, parent, wxID_ANY,
                                            wxString::FromUTF8(group.displayName.c_str()),
                                            position + wxPoint(dx, dy));
    // Deleted (not queued for deletion) on return: its callbacks refer to this frame's
    // locals, so no event may reach them afterwards.
    std::unique_ptr<MultiInputDialog_cls> owner(dialog);
    const wxIcon icon = NumericalIcon();
    if (icon.IsOk()) dialog->SetIcon(icon);
    dialog->panel->labelWidth = 60;
    dialog->panel->commitMode = MI_COMMIT_DIRECT;  // the values live only while it is shown

    int frameValue = frame;
    std::vector<double> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = group.Component(i).GetValue(t, -1);
    // The frame tells which key is edited; the key stays where it is (dragging it on the strip
    // moves it), so the field is not open to typing.
    dialog->AddItem(MI_INT_TEXT, &frameValue, wxGetTranslation("Frame"), false);
    for (int i = 0; i < n; ++i)
        dialog->AddItem(MI_DOUBLE_TEXT, &values[static_cast<size_t>(i)],
                        wxString::FromUTF8(group.Component(i).label.c_str()));
    // The type of the key the dialog edits (at t), not of the one before the current time.
    const int preset = group.Component(0).GetKeyTypeAt(t);
    unsigned int chosenType = static_cast<unsigned int>(preset < 0 || preset > 4 ? 0 : preset);
    const int typeItem = dialog->AddChoiceItem(MI_COMBO, &chosenType, 5, GoInterpTypeNames,
                                               wxGetTranslation("Interpolate Type"));

    std::vector<int> keyIndex(static_cast<size_t>(n));
    std::vector<double> eases(static_cast<size_t>(n));
    std::vector<int> easeGroups(static_cast<size_t>(n));
    const int members = 2;
    for (int i = 0; i < n; ++i) {
        const int k = group.Component(i).FindKey(t, -1, 0);
        keyIndex[static_cast<size_t>(i)] = k;
        eases[static_cast<size_t>(i)] = k == -1 ? 0.0 : group.Component(i).keys.Keys()[static_cast<size_t>(k)].ease;
        easeGroups[static_cast<size_t>(i)] = dialog->AddGroup(members,
                                                       wxGetTranslation("Ease Factor"));
        dialog->AddItem(MI_DOUBLE_SLIDER, &eases[static_cast<size_t>(i)], "");
        dialog->SetItemRange(MI_LAST_ITEM, 0, 30, 10);
        dialog->AddItem(MI_DOUBLE_TEXT, &eases[static_cast<size_t>(i)], "");
    }
    dialog->BuildAndLayout();

    // The ease rows matter only for HERMITE (SEMIAUTO); the first component's row stands
    // for all of them.
    auto currentType = [&]() -> unsigned int {
        if (auto* box = dynamic_cast<wxItemContainerImmutable*>(dialog->panel->GetItemControl(typeItem))) {
            const int sel = box->GetSelection();
            if (sel >= 0) return static_cast<unsigned int>(sel);
        }
        return chosenType;
    };
    auto updateEaseRows = [&](void*, void*) {
        for (int g : easeGroups) dialog->HideItem(g);
        if (currentType() == PKT_HERMITE_SEMIAUTO) dialog->ShowItem(easeGroups[0]);
        dialog->Relayout();
    };
    dialog->notifier->Register(updateEaseRows, MIE_SELECT, -1, false, nullptr);
    dialog->notifier->Register(updateEaseRows, MIE_SELECT_CHANGED, -1, false, nullptr);
    updateEaseRows(nullptr, nullptr);

    // The values keep every component's curve finite, or the dialog does not take them.
    auto curvesStayFinite = [&]() {
        const int type = static_cast<int>(currentType());
        for (int i = 0; i < n; ++i)
            if (!group.Component(i).StaysFiniteWithKey(t, values[static_cast<size_t>(i)], eases[0], type))
                return false;
        return true;
    };
    const std::vector<double> heldValues = values;
    const std::vector<double> heldEases = eases;
    dialog->acceptOk = [&]() {
        if (curvesStayFinite()) return true;
        values = heldValues;
        eases = heldEases;
        dialog->UpdateWidgets();
        TellCurveNotFinite(dialog, group.displayName);
        return false;
    };

    if (dialog->ShowModal() != wxID_OK) return;
    if (!curvesStayFinite()) {
        TellCurveNotFinite(parent, group.displayName);
        return;
    }

    // The dialog edits the key at t, wherever the current time stands: its values are
    // compared with the curve there, and the type chosen goes to the key at t, made by
    // this OK or not.
    const int type = static_cast<int>(chosenType);
    const double ease = eases[0];
    bool changed = type != preset;
    for (int i = 0; i < n; ++i) {
        Parameter_cls& p = group.Component(i);
        eases[static_cast<size_t>(i)] = ease;
        p.cachedValue = values[static_cast<size_t>(i)];
        if (p.IsChangedAt(t)) changed = true;
        const int k = keyIndex[static_cast<size_t>(i)];
        if (k != -1 && k < p.GetKeyCount() && p.keys.Keys()[static_cast<size_t>(k)].ease != ease) changed = true;
    }
    if (!changed) return;
    ParamGroup_cls::BeginBlockIfEnabled("Create Key Dialog");
    for (int i = 0; i < n; ++i) {
        Parameter_cls& p = group.Component(i);
        p.cachedValue = values[static_cast<size_t>(i)];
        p.KeyCachedValue(t, 0, ease, -1);
        p.SetKeyTypeUndoable(p.FindKey(p.IsTimeDependent() ? t : 0.0, -1, 0), type);
    }
    ParamGroup_cls::EndBlockIfEnabled("Create Key Dialog");
}

// The "Overlay" page and the custom font choice.
#include "view/gui/OverlayPage.h"

#include <wx/fontdlg.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "common/CommandHistory.h"
#include "common/gui/MultiInputPanel.h"
#include "view/OverlaySettings.h"
#include "view/gui/PageBinding.h"
#include "view/gui/ViewServices.h"

namespace {

// Returns false on cancel and leaves face untouched. On OK it writes only the chosen font's face
// name, so the chosen size and style are dropped.
bool ShowFontDialog(wxWindow* parent, const wxFont& initial, wxString& face) {
    wxFontData data;
    data.SetInitialFont(initial);
    wxFontDialog dialog(parent, data);
    if (dialog.ShowModal() != wxID_OK) return false;
    face = dialog.GetFontData().GetChosenFont().GetFaceName();
    return true;
}

}  // namespace

void CreatePage(OverlaySettings_cls& settings, wxWindow* parent) {
    // BindPage first runs any release callback the settings already hold, so a second call deletes
    // the earlier page before storing the new one.
    BindPage<OverlayPage_cls>(settings, parent, &OverlaySettings_cls::page, &OverlaySettings_cls::releasePage);
}

OverlayPage_cls::OverlayPage_cls(OverlaySettings_cls* s, wxWindow* p) : settings(s), parent(p) {}

OverlayPage_cls::~OverlayPage_cls() = default;

void OverlayPage_cls::CreateControls(wxSizer* sizer) {
    const int twoMembers = 2, fiveMembers = 5;
    static const char* const kPos[5] = {"Top Left", "Top Right", "Btm Left", "Btm Right", "Do not show"};
    static const char* const kFamily[8] = {"Default", "Decorative", "Roman", "Script",
                                           "Swiss", "Modern", "Teletype", "Custom"};
    wxString pos[5], family[8];
    for (int i = 0; i < 5; ++i) pos[i] = wxGetTranslation(kPos[i]);
    for (int i = 0; i < 8; ++i) family[i] = wxGetTranslation(kFamily[i]);
    wxString alpha[2] = {wxGetTranslation("Show Alpha"), wxGetTranslation("Hide Alpha")};
    wxString tics[2] = {wxGetTranslation("Show Tics"), wxGetTranslation("Hide Tics")};

    panel = CreateMultiInputPanel(&panel, parent);
    MultiInputPanel_cls* p = panel;
    OverlaySettings_cls* s = settings;
    p->labelWidth = 70;
    p->defaultControlWidth = 90;
    p->updateFlags = UPD_VIEWS | UPD_DRAW_PAGES;
    // Each AddGroup count is the number of items that follow in that group. Time has two
    // (position, tag), Time Style has two (family, point size) and Legend has five (four
    // checkboxes and the corner).
    p->AddGroup(twoMembers, wxGetTranslation("Time"));
    timePosItem = p->AddChoiceItem(MI_COMBO, &s->timePos.value, 5, pos, "");
    tagItem = p->AddItem(MI_STRING_TEXT, &s->timeTag.text, "");
    p->GetLastItem().spaceTypes = true;  // the tag is text shown as typed, blanks too
    p->AddGroup(twoMembers, wxGetTranslation("Time Style"));
    familyItem = p->AddChoiceItem(MI_COMBO, &s->fontFamily.value, 8, family, "");
    pointItem = p->AddItem(MI_INT_SPIN, &s->fontPoint.value, "");
    p->SetItemRange(MI_LAST_ITEM, 1, 500, 0);
    p->AddGroup(fiveMembers, wxGetTranslation("Legend"));
    // There is one checkbox per particle type, each bound to its own showLegend entry. Only the
    // first checkbox's item index is kept.
    for (int i = 0; i < 4; ++i) {
        const int item = p->AddItem(MI_CHECKBOX, &s->showLegend.values[i], "");
        p->GetLastItem().controlWidth = 16;
        if (i == 0) legendCheckItem = item;
    }
    // Only the first four position names are offered, so the legend corner has no "Do not show"
    // entry.
    legendPosItem = p->AddChoiceItem(MI_COMBO, &s->legendPos.value, 4, pos, "");
    p->defaultControlWidth = -1;
    alphaItem = p->AddChoiceItem(MI_COMBO, &s->ignoreAlpha.value, 2, alpha, wxGetTranslation("Alpha"));
    ticsItem = p->AddChoiceItem(MI_COMBO, &s->ignoreTics.value, 2, tics, wxGetTranslation("Tics"));
    p->CreateAndAddToSizer(sizer);
    // The callback holds only a weak reference to alive_, which dies with this record. A select
    // event that arrives after the record is deleted therefore returns before touching it.
    p->AddCallback([this, alive = std::weak_ptr<int>(alive_)](void*, void* payload) {
        if (alive.expired()) return;
        auto* event = static_cast<wxEvent*>(payload);
        // The id is -1 when the event carries no payload.
        OnSelect(event ? event->GetId() : -1);
    }, MIE_SELECT, nullptr);
}

void OverlayPage_cls::RefreshAll() {
    if (panel) panel->UpdateWidgets(MI_ALL_ITEMS);
}

void OverlayPage_cls::OnSelect(int controlId) {
    // Only a choice made in the family combo box matters. Any other select, or a page without a
    // panel, returns here.
    if (!panel || controlId != panel->GetItemControlId(familyItem)) return;
    // 7 is "Custom", the last entry of the family list. Any other family opens no dialog.
    if (settings->fontFamily.value != 7) return;
    // The dialog starts from the current face at the current size; only the face is kept
    // (not undoable, as the face is not one of the page's controls).
    wxFont initial(wxFontInfo(settings->FontPoint()).Family(wxFONTFAMILY_DEFAULT).Light()
                       .FaceName(settings->customFont.text));
    wxString face;
    // When the services hold a font chooser it is called instead of the toolkit dialog. Both
    // return true only when a face was chosen.
    const bool chosen = services && services->fontChooser ? services->fontChooser(panel, initial, face)
                                                          : ShowFontDialog(panel, initial, face);
    // On cancel the custom face stays as it was.
    if (chosen) settings->customFont.text = face;
}

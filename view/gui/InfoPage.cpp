// The "Info" page: one particle's values.
#include "view/gui/InfoPage.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include "common/CommandHistory.h"
#include "common/gui/BestSize.h"
#include "common/gui/MultiInputPanel.h"

// Set by CreatePage. The release closure and the destructor clear it only while it still names
// their page.
InfoPage_cls* GpInfoPage = nullptr;

// An earlier page is released (deleted) before the new one is made. The closure keeps only a
// pointer to `settings`, so `settings` must outlive any call to releasePage.
void CreatePage(InfoSettings_cls& settings, wxWindow* parent) {
    if (settings.releasePage) settings.releasePage();
    settings.page = new InfoPage_cls(&settings, parent);
    GpInfoPage = settings.page;
    settings.releasePage = [s = &settings]() {
        if (GpInfoPage == s->page) GpInfoPage = nullptr;
        delete s->page;
        s->page = nullptr;
        s->releasePage = nullptr;
    };
}

InfoPage_cls::InfoPage_cls(InfoSettings_cls* s, wxWindow* p) : settings(s), parent(p) {}

InfoPage_cls::~InfoPage_cls() {
    if (GpInfoPage == this) GpInfoPage = nullptr;
}

// AddGroup's returned indexes are kept. The first field of a group is its index + 1, which is what
// TintXYZ is given below. Label and control widths are switched between groups and then restored.
// Without a sizer, the parent gets a sizer of its own that holds only the panel.
void InfoPage_cls::CreateControls(wxSizer* sizer) {
    const int twoMembers = 2, threeMembers = 3;
    wxString kinds[2] = {wxGetTranslation("Interp."), wxGetTranslation("Raw Data")};
    panel = CreateMultiInputPanel(&panel, parent);
    MultiInputPanel_cls* p = panel;
    p->labelWidth = 70;
    p->defaultControlWidth = 95;
    // A new index or source rebuilds the drawable frame, and the rebuild refills the page.
    p->updateFlags = UPD_VIEWS | UPD_SNAP_REFRESH;
    indexItem = p->AddGroup(twoMembers, wxGetTranslation("Index"));
    p->AddItem(MI_INT_SPIN, &settings->index.value, "");
    p->SetItemRange(MI_LAST_ITEM, 0, 500000000, 0);
    typeItem = p->AddChoiceItem(MI_COMBO, &settings->type.value, 2, kinds, "");
    p->labelWidth = 20;
    p->defaultControlWidth = 77;
    xItem = p->AddGroup(threeMembers, "x");
    p->AddItem(MI_FLOAT_TEXT, &shown.x, "");
    p->AddItem(MI_FLOAT_TEXT, &shown.y, "");
    p->AddItem(MI_FLOAT_TEXT, &shown.z, "");
    vItem = p->AddGroup(threeMembers, "v");
    p->AddItem(MI_FLOAT_TEXT, &shown.vx, "");
    p->AddItem(MI_FLOAT_TEXT, &shown.vy, "");
    p->AddItem(MI_FLOAT_TEXT, &shown.vz, "");
    p->labelWidth = 70;
    p->defaultControlWidth = 92;
    typeIdItem = p->AddGroup(twoMembers, wxGetTranslation("type/ID"));
    p->AddItem(MI_INT_TEXT, &shown.type, "");
    p->AddItem(MI_INT_TEXT, &shown.id, "");
    radiusItem = p->AddGroup(twoMembers, wxGetTranslation("rad./value"));
    p->AddItem(MI_FLOAT_TEXT, &shown.radius, "");
    p->AddItem(MI_FLOAT_TEXT, &shown.value, "");
    if (sizer) {
        p->CreateAndAddToSizer(sizer);
    } else {
        p->BuildControls();
        auto* own = new wxBoxSizer(wxVERTICAL);
        own->Add(p, 1, wxEXPAND);
        parent->SetSizer(own);
    }
    // The index spin holds nine digits: narrower than that, GTK cannot lay it out.
    if (GrowToBestSizes(p)) {
        // Size hints are set again only when a control actually grew.
        p->GetSizer()->SetSizeHints(p);
        if (sizer) sizer->Layout();
    }
    p->TintXYZ(xItem + 1);
    p->TintXYZ(vItem + 1);
}

// The whole of `shown` is replaced.
void InfoPage_cls::ShowRawParticle(const ParticleData_cls* data) {
    shown = RawInfoParticle(data, settings->Index());
    RefreshAll();
}

// The previous `shown` is passed in, so any value that DrawnInfoParticle leaves alone keeps what
// the page showed.
void InfoPage_cls::ShowDrawnParticle(const Snap_cls* frame) {
    shown = DrawnInfoParticle(frame, settings->Index(), shown);
    RefreshAll();
}

void InfoPage_cls::ShowParticle(const ParticleData_cls* data, const Snap_cls* frame) {
    if (settings->RawData())
        ShowRawParticle(data);
    else
        ShowDrawnParticle(frame);
}

void InfoPage_cls::RefreshAll() {
    if (panel) panel->UpdateWidgets(MI_ALL_ITEMS);
}

// Before a page is made, or after it is released, this does nothing.
void NotifyInfoPage(const ParticleData_cls* snapshot, const Snap_cls* frame) {
    if (GpInfoPage) GpInfoPage->ShowParticle(snapshot, frame);
}

// The page side of a settings object: freezing, showing and hiding items, refitting the
// dialog that holds the page.
#include "scene/gui/PageSettingsGUI.h"

#include "scene/PageSettings.h"

#include <algorithm>

#include <wx/dialog.h>
#include <wx/notebook.h>

#include "common/gui/DialogEXKey.h"
#include "common/gui/MultiInputPanel.h"

// Pairs with EndPageUpdate. A wx freeze is counted, so each Begin needs its own End before the
// page paints again.
void BeginPageUpdate(PageSettings_cls& settings) {
    MultiInputPanel_cls* page = settings.page;
    if (page) page->Freeze();
}

// Layout runs before Thaw, so the page paints once, with the items that were shown or hidden while
// it was frozen already in place.
void EndPageUpdate(PageSettings_cls& settings) {
    MultiInputPanel_cls* page = settings.page;
    if (!page) return;
    page->Layout();
    page->Thaw();
}

void RefitPageDialog(PageSettings_cls& settings, wxWindow* dialog) {
    MultiInputPanel_cls* page = settings.page;
    if (!page) return;
    page->Freeze();
    if (dialog) dialog->Freeze();
    // Each notebook on the way up takes the page's new best height.
    for (wxWindow* w = page->GetParent(); w && w != dialog; w = w->GetParent())
        if (auto* book = dynamic_cast<wxNotebook*>(w)) {
            int best = 0;
            for (size_t i = 0; i < book->GetPageCount(); ++i)
                best = std::max(best, book->GetPage(i)->GetBestSize().y);
            // Minimum height is the larger of best + 30 and the notebook's own size for a page
            // that tall: best 200 with 36-pixel tabs gives max(230, 236) = 236.
            book->SetMinSize(wxSize(-1, std::max(best + 30, book->CalcSizeFromPage(wxSize(1, best)).y)));
        }
    // A wxDialogEXKey refits through its own Relayout; any other dialog gets a plain Layout.
    if (auto* ex = dynamic_cast<wxDialogEXKey*>(dialog)) ex->Relayout();
    else if (dialog) dialog->Layout();
    if (dialog) dialog->Thaw();
    page->Thaw();
}

void EnablePage(PageSettings_cls& settings, bool enable) {
    MultiInputPanel_cls* page = settings.page;
    if (page) page->EnableAll(enable);
}

void ShowPageItem(PageSettings_cls& settings, int index, bool show) {
    MultiInputPanel_cls* page = settings.page;
    // A negative index or one past the last item is ignored rather than passed to the panel.
    if (page && index >= 0 && index < page->GetItemCount()) page->ShowItem(index, show);
}

void UpdatePageWidgets(PageSettings_cls& settings) {
    MultiInputPanel_cls* page = settings.page;
    if (page) page->UpdateWidgets(MI_ALL_ITEMS);
}

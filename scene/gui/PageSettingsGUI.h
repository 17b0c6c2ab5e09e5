// The page side of a settings object: freezing, showing and hiding items, refitting the
// dialog that holds the page. Each does nothing while the object has no page. GUI thread.
#pragma once

class PageSettings_cls;
class wxWindow;

/// Freezes the page while items are shown or hidden.
void BeginPageUpdate(PageSettings_cls& settings);
/// Lays the page out again and thaws it.
void EndPageUpdate(PageSettings_cls& settings);
/// Freezes the page and `dialog`, refits the notebooks between them and the dialog, thaws both.
void RefitPageDialog(PageSettings_cls& settings, wxWindow* dialog);
/// Enables or disables every item of the page.
void EnablePage(PageSettings_cls& settings, bool enable);
/// Shows or hides item `index` of the page (nothing for an index outside it).
void ShowPageItem(PageSettings_cls& settings, int index, bool show);
/// Refreshes every control of the page from its bound value.
void UpdatePageWidgets(PageSettings_cls& settings);

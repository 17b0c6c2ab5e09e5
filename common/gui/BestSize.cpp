// Sizes of controls from the toolkit's own measure.
#include "common/gui/BestSize.h"

#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace {

bool Grow(wxWindow* w) {
    bool grew = false;
    for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (!child->GetChildren().empty()) {
            grew |= Grow(child);
            continue;
        }
        if (!child->GetContainingSizer()) continue;
        // The best size is measured again: GTK's theme applies its paddings once the
        // window is on screen, which the size measured at creation did not include.
        child->InvalidateBestSize();
        const wxSize best = child->GetBestSize();
        const wxSize min = child->GetMinSize();
        const bool text = dynamic_cast<wxTextCtrl*>(child) != nullptr;
        wxSize need(std::max(min.x, best.x), min.y);
        if (!text || min.y < 0) need.y = std::max(min.y, best.y);
        if (need != min) {
            child->SetMinSize(need);
            grew = true;
        }
    }
    return grew;
}

// Whether `w` shows its contents scrolled: its size is not theirs.
bool Scrolls(const wxWindow* w) { return dynamic_cast<const wxScrolledWindow*>(w) != nullptr; }

// Post-order: every panel below `w` takes its contents' new minimum before its parent.
void RefitPanels(wxWindow* w) {
    for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel()) continue;
        RefitPanels(child);
        if (wxSizer* s = child->GetSizer(); s && !Scrolls(child)) {
            const wxSize need = child->ClientToWindowSize(s->GetMinSize());
            const wxSize min = child->GetMinSize();
            child->SetMinSize(wxSize(std::max(min.x, need.x), std::max(min.y, need.y)));
        }
    }
}

// Lays `top` out again, at least as large as its sizer needs (a larger size stays).
void FitTop(wxWindow* top) {
    wxSizer* sizer = top->GetSizer();
    if (!sizer) {
        top->Layout();
        return;
    }
    const wxSize need = sizer->ComputeFittingClientSize(top);
    top->SetMinClientSize(need);
    const wxSize now = top->GetClientSize();
    if (now.x < need.x || now.y < need.y)
        top->SetClientSize(std::max(now.x, need.x), std::max(now.y, need.y));
    top->Layout();
}

}  // namespace

bool GrowToBestSizes(wxWindow* top) {
    return top && Grow(top);
}

void FitToBestSizes(wxWindow* top) {
    if (!GrowToBestSizes(top)) return;
    wxSizer* sizer = top->GetSizer();
    if (!sizer) {
        top->Layout();
        return;
    }
    RefitPanels(top);
    FitTop(top);
}

void FitAfterBestSizeChange(wxWindow* control, int madeWidth) {
    if (!control) return;
    control->InvalidateBestSize();
    control->SetMinSize(wxDefaultSize);
    const wxSize best = control->GetBestSize();
    control->SetMinSize(wxSize(std::max(best.x, madeWidth), best.y));
    wxWindow* top = wxGetTopLevelParent(control);
    for (wxWindow* w = control->GetParent(); w && w != top; w = w->GetParent()) {
        w->InvalidateBestSize();
        // A panel whose minimum was set from its contents takes their new one.
        if (wxSizer* s = w->GetSizer(); s && !Scrolls(w) && w->GetMinSize() != wxDefaultSize) {
            s->Layout();
            w->SetMinSize(w->ClientToWindowSize(s->GetMinSize()));
        }
    }
    if (top && control->GetContainingSizer()) {
        FitTop(top);
        // A window whose size stayed lays its sizer out only when told: each from the top
        // down, or the control would keep its old size in its row.
        std::vector<wxWindow*> between;
        for (wxWindow* w = control->GetParent(); w && w != top; w = w->GetParent()) between.push_back(w);
        for (auto it = between.rbegin(); it != between.rend(); ++it) (*it)->Layout();
    }
}

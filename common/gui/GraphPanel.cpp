// Curve graph panel: drawing a parameter group's curves and keys, and editing the keys
// with the mouse, the keyboard and the pop-up menu.
#include "common/gui/GraphPanel.h"

#include "common/gui/WidgetEX.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/dcbuffer.h>
#include <wx/menu.h>

#include "common/gui/ColourDialogEX.h"

// Indexed through ComponentColour, so entry 3 is the colour of component 3, the one the A key
// picks in OnKeyDown.
const wxColour GoGraphColours[4] = {wxColour(255, 0, 0), wxColour(0, 255, 0),
                                    wxColour(0, 0, 255), wxColour(255, 255, 255)};

namespace {

// Half-size of a key's square, and the pick distances in domain and value units.
constexpr int kKeyHalf = 3;
constexpr double kPickDistance = 0.03;

// Wraps any index, negative ones included, into 0..3: j = -1 gives ((-1 % 4) + 4) % 4 = 3 and j =
// 5 gives 1, so groups with more than four components reuse the colours.
const wxColour& ComponentColour(int j) { return GoGraphColours[((j % 4) + 4) % 4]; }

// NaN is the only value not equal to itself and becomes 0; other values are clamped to ±1e9 before
// the cast, which truncates toward zero, so the cast never overflows int.
int Truncate(double v) {
    if (!(v == v)) return 0;
    return static_cast<int>(std::max(-1e9, std::min(1e9, v)));
}

}  // namespace

GraphPanel_cls::GraphPanel_cls(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, bool withColourItem)
    : wxPanel(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE, "panel") {
    // All background erasing is left to OnPaint, as wxAutoBufferedPaintDC expects; Render repaints
    // every pixel anyway.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The menu has no parent window, so the destructor deletes it; PopupMenu shows it at the
    // right-click point.
    menu_ = new wxMenu;
    menu_->Append(ID_GRAPH_INSERT_KEY, _("Insert Key"));
    menu_->Append(ID_GRAPH_DELETE_KEY, _("Delete Key"));
    if (withColourItem) menu_->Append(ID_GRAPH_SELECT_COLOR, _("Select Color"));

    Bind(wxEVT_PAINT, &GraphPanel_cls::OnPaint, this);
    Bind(wxEVT_KEY_DOWN, &GraphPanel_cls::OnKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &GraphPanel_cls::OnCaptureLost, this);
    Bind(wxEVT_LEFT_DOWN, &GraphPanel_cls::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &GraphPanel_cls::OnMouse, this);
    Bind(wxEVT_LEFT_DCLICK, &GraphPanel_cls::OnMouse, this);
    Bind(wxEVT_RIGHT_DOWN, &GraphPanel_cls::OnMouse, this);
    Bind(wxEVT_RIGHT_UP, &GraphPanel_cls::OnMouse, this);
    Bind(wxEVT_MIDDLE_DOWN, &GraphPanel_cls::OnMouse, this);
    Bind(wxEVT_MIDDLE_UP, &GraphPanel_cls::OnMouse, this);
    Bind(wxEVT_MOTION, &GraphPanel_cls::OnMouse, this);
    Bind(wxEVT_ENTER_WINDOW, &GraphPanel_cls::OnMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &GraphPanel_cls::OnMouse, this);
    // One range bind covers all three menu ids; without the colour item its id simply never
    // arrives.
    Bind(wxEVT_MENU, &GraphPanel_cls::OnMenu, this, ID_GRAPH_INSERT_KEY, ID_GRAPH_SELECT_COLOR);
    WidgetEX_cls::RepaintOnKeyboard(this);  // it shows when it holds the keyboard
}

GraphPanel_cls::~GraphPanel_cls() {
    // The capture is released before the window goes away, so it cannot outlive the panel.
    if (HasCapture()) ReleaseMouse();
    delete menu_;
}

// Only stores the view; nothing repaints here. The cursor is kept as a pixel column, so it stays
// at the same pixel, not the same domain value.
void GraphPanel_cls::SetXRange(double minimum, double maximum) {
    xViewMin_ = minimum;
    xViewMax_ = maximum;
}

void GraphPanel_cls::SetYRange(double minimum, double maximum) {
    yViewMin_ = minimum;
    yViewMax_ = maximum;
}

// Taken at every paint and mouse event, so the pixel and value mappings follow resizes.
void GraphPanel_cls::TakeSize() {
    const wxSize size = GetClientSize();
    width_ = size.x;
    height_ = size.y;
}

// The drawable extent is (size - 2) pixels; a panel too small for that, or a view range
// of zero width, must not divide by zero.
double GraphPanel_cls::PixelToX(int column) const {
    // A 1-pixel border on each side: with width 102 the span is 100, column 1 maps to xViewMin_
    // and column 101 to xViewMax_; with view 0..1, column 51 gives 0.5.
    const double span = std::max(width_ - 2, 1);
    const double x = (column - 1) / span * (xViewMax_ - xViewMin_) + xViewMin_;
    // Clamped to the limits rather than the view, so a view wider than the limits still yields
    // positions inside them.
    return std::min(std::max(x, xLimitMin_), xLimitMax_);
}

double GraphPanel_cls::PixelToY(int row) const {
    const double span = std::max(height_ - 2, 1);
    // Rows grow downward, so the fraction is inverted: with height 102, row 1 maps to yViewMax_
    // and row 101 to yViewMin_.
    const double v = (1.0 - (row - 1) / span) * (yViewMax_ - yViewMin_) + yViewMin_;
    return std::min(std::max(v, yLimitMin_), yLimitMax_);
}

int GraphPanel_cls::ColumnOf(double x) const {
    const double range = xViewMax_ - xViewMin_;
    if (range == 0) return 1;
    // Inverse of PixelToX without its clamp: width 102, view 0..1, x = 0.5 gives 100 * 0.5 + 1 =
    // 51.
    return Truncate((width_ - 2) * (x - xViewMin_) / range + 1);
}

int GraphPanel_cls::RowOf(double v) const {
    const double range = yViewMax_ - yViewMin_;
    if (range == 0) return 1;
    // Height 102, view 0..1, v = 0.25 gives 100 - 25 + 1 = 76.
    return Truncate((height_ - 2) - (height_ - 2) * (v - yViewMin_) / range + 1);
}

// Keeps the number of curve samples per paint down: width 1000 gives 250 samples per component,
// width 640 gives 320.
int GraphPanel_cls::SampleStep(int width) {
    if (width > 640) return 4;
    if (width > 320) return 2;
    return 1;
}

void GraphPanel_cls::SnapDragOffset(int& dx, int& dy) {
    // Degrees from atan2 lie in -180..180 with y growing downward, so -90 points up the screen.
    const double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / 3.14159;
    bool toAngleRule = false;
    // Short drags, up to 50 pixels across, snap by angle: within 15 degrees of horizontal the
    // vertical part is dropped.
    if (std::abs(dx) <= 50) {
        if (a > -15 && a < 15) dy = 0;
        if (a > 165 || a < -165) {
            dy = 0;
            toAngleRule = true;
        }
    }
    // Longer drags snap to horizontal when they stray at most 24 pixels vertically, e.g. (100, 10)
    // becomes (100, 0).
    if (!toAngleRule && std::abs(dx) > 50 && std::abs(dy) <= 24) {
        dy = 0;
        toAngleRule = true;
    }
    // Long vertical drags snap only by distance and skip the angle test below: (10, 80) becomes
    // (0, 80).
    if (!toAngleRule && std::abs(dy) > 50) {
        if (std::abs(dx) <= 24) dx = 0;
        return;
    }
    // Otherwise a drag within 15 degrees of vertical, up or down, loses its horizontal part.
    if ((a > 75 && a < 105) || (a > -105 && a < -75)) dx = 0;
}

void GraphPanel_cls::GetCursorValues(float out[3]) const {
    // Zeroed first, so without a group, or with fewer than three components, the rest stay 0;
    // components past the third are ignored.
    out[0] = out[1] = out[2] = 0.0f;
    if (!group) return;
    const double t = PixelToX(cursorColumn_);
    const int n = std::min(group->Dimension(), 3);
    for (int j = 0; j < n; ++j) out[j] = static_cast<float>(group->CurveValue(j, t));
}

void GraphPanel_cls::OnPaint(wxPaintEvent&) {
    // The size is taken before Render because every mapping reads it; painted_ records the
    // position in the parent and the size used.
    wxAutoBufferedPaintDC dc(this);
    TakeSize();
    painted_ = wxRect(GetPosition(), wxSize(width_, height_));
    Render(dc);
    WidgetEX_cls::DrawKeyboardMark(dc, this, wxRect(GetClientSize()));
}

void GraphPanel_cls::Render(wxDC& dc) {
    // On the first render the cursor goes to domain 0, which is column 1 with the default view.
    if (!viewReady_) {
        cursorColumn_ = ColumnOf(0.0);
        viewReady_ = true;
    }
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(*wxLIGHT_GREY));
    dc.DrawRectangle(0, 0, width_, height_);

    if (rubberBand_) {
        dc.SetPen(*wxGREY_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // wxRect built from two points spans them in either order, so the band can be dragged in
        // any direction.
        dc.DrawRectangle(wxRect(press_, mouse_));
    }

    if (group) {
        const int count = group->Dimension();
        // Curves: the group is evaluated without touching the components' cached values,
        // so painting never changes what an editor is about to key.
        const int step = SampleStep(width_);
        std::vector<std::vector<wxPoint>> points(static_cast<size_t>(count));
        // Each sampled column is mapped to a domain value and back, so columns whose value is
        // clamped to a limit collapse onto the limit's column.
        for (int c = 0; c < width_; c += step) {
            const double x = PixelToX(c);
            const int column = ColumnOf(x);
            for (int j = 0; j < count; ++j)
                points[j].emplace_back(column, RowOf(group->CurveValue(j, x)));
        }
        // The same snapped offset that the release applies in OnMouse, so the filled previews show
        // where the keys will land.
        int dx = mouse_.x - press_.x, dy = mouse_.y - press_.y;
        SnapDragOffset(dx, dy);
        // Capture held with neither a cursor drag nor a rubber band means a key drag started in
        // Press.
        const bool keyDrag = HasCapture() && !draggingCursor_ && !rubberBand_;
        for (int j = 0; j < count; ++j) {
            const wxColour colour = coloured_ ? ComponentColour(j) : *wxBLACK;
            dc.SetPen(wxPen(colour, group->SelectedCurve() == j ? 2 : 1));
            if (points[j].size() > 1)
                dc.DrawLines(static_cast<int>(points[j].size()), points[j].data());
            for (const CurveKeyPoint& key : group->CurveKeys(j)) {
                // Selected keys are filled, others outlined; each is a 7 x 7 square (2 * kKeyHalf
                // + 1) centred on its point.
                dc.SetBrush(key.selected ? wxBrush(colour) : *wxTRANSPARENT_BRUSH);
                dc.DrawRectangle(ColumnOf(key.time) - kKeyHalf, RowOf(key.value) - kKeyHalf,
                                 2 * kKeyHalf + 1, 2 * kKeyHalf + 1);
                if (keyDrag && key.selected) {
                    // Where the key goes when the button is released.
                    dc.SetBrush(wxBrush(colour));
                    dc.DrawRectangle(ColumnOf(key.time) - kKeyHalf + dx,
                                     RowOf(key.value) - kKeyHalf + dy, 2 * kKeyHalf + 1,
                                     2 * kKeyHalf + 1);
                }
            }
        }
    }

    // Kept static so the dash array stays valid while the pen uses it.
    static wxDash dashes[2] = {2, 3};
    wxPen grid(wxColour(128, 128, 128), 1, wxPENSTYLE_USER_DASH);
    grid.SetDashes(2, dashes);
    dc.SetPen(grid);
    // The grid is drawn over the curves and the cursor over everything; by default there are lines
    // at domain 0 and 1 and value 0 and 1.
    for (double x : verticalGrid_) dc.DrawLine(ColumnOf(x), 0, ColumnOf(x), height_);
    for (double v : horizontalGrid_) dc.DrawLine(0, RowOf(v), width_, RowOf(v));

    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(cursorColumn_, 0, cursorColumn_, height_);
}

void GraphPanel_cls::Press(bool shift) {
    // Keys already selected near the press move together; otherwise start afresh.
    if (!group->HasSelectedKeyNear(pressX_, kPickDistance, pressY_, kPickDistance) && !shift)
        group->DeselectKeys();
    // When the press lands on a key the gesture is a key drag, which OnMouse recognises by neither
    // drag flag being set.
    if (group->SelectKeysNear(pressX_, kPickDistance, pressY_, kPickDistance, true)) return;
    // Within 5 pixels of the cursor line the press grabs the cursor; anywhere else it starts a
    // rubber-band selection.
    if (std::abs(press_.x - cursorColumn_) < 6)
        draggingCursor_ = true;
    else
        rubberBand_ = true;
}

void GraphPanel_cls::EndDrags() {
    if (draggingCursor_) {
        draggingCursor_ = false;
        // The cursor is clamped into the columns of the domain limits; min and max order the ends
        // for a reversed view. Width 102, view -0.5..1.5: lo 26, hi 76, so a cursor dragged to 10
        // lands at 26.
        const int lo = ColumnOf(xLimitMin_), hi = ColumnOf(xLimitMax_);
        cursorColumn_ = std::min(std::max(cursorColumn_, std::min(lo, hi)), std::max(lo, hi));
    }
    rubberBand_ = false;
}

void GraphPanel_cls::OnMouse(wxMouseEvent& event) {
    // Without a group, mouse events are ignored entirely, position tracking included.
    if (!group) return;
    TakeSize();
    // Read before handling, so the release that ends a cursor drag still posts ID_GRAPH_CHANGED
    // below.
    const bool cursorDrag = draggingCursor_;
    if (cursorDrag) cursorColumn_ = mouse_.x;  // the cursor follows one event behind

    const wxPoint position = event.GetPosition();
    const bool moved = position != mouse_;
    mouse_ = position;
    mouseX_ = PixelToX(position.x);
    mouseY_ = PixelToY(position.y);

    if (event.LeftDown()) {
        // Press reads press_, pressX_ and pressY_, so they are set first.
        press_ = mouse_;
        pressX_ = mouseX_;
        pressY_ = mouseY_;
        Press(event.ShiftDown());
        // Capture keeps the drag going outside the panel and delivers the release here, or
        // OnCaptureLost if it is lost.
        if (!HasCapture()) CaptureMouse();
        SetFocus();
        Refresh(false);
    } else if (event.RightDown()) {
        // A right press cancels any gesture before the menu; a key drag is dropped, since the
        // release branch needs the capture.
        if (HasCapture()) ReleaseMouse();
        EndDrags();
        PopupMenu(menu_, position);
    } else if (event.LeftUp() && HasCapture()) {
        ReleaseMouse();
        if (draggingCursor_) {
            EndDrags();
        } else if (rubberBand_) {
            rubberBand_ = false;
            group->SelectKeysInRect(pressX_, mouseX_, pressY_, mouseY_, true);
        } else {
            // Press at column 51 (0.5) and release at 71, width 102: the target is 0.7, so the
            // keys move by 0.2.
            int dx = mouse_.x - press_.x, dy = mouse_.y - press_.y;
            SnapDragOffset(dx, dy);
            const double targetX = PixelToX(press_.x + dx);
            const double targetY = PixelToY(press_.y + dy);
            group->MoveSelectedKeys(targetX - pressX_, targetY - pressY_, 0.01, 0, 1.0, yLimitMin_,
                                    yLimitMax_);
        }
        Refresh(false);
    } else if (moved) {
        Refresh(false);
    }
    // Posted after handling, so the parent reads the cursor column already updated.
    if (cursorDrag) PostMenuCommand(GetParent(), ID_GRAPH_CHANGED);
}

void GraphPanel_cls::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // The release will never come: end the gesture without applying a key drag or a
    // rubber band the user did not finish.
    const bool cursorDrag = draggingCursor_;
    EndDrags();
    Refresh(false);
    if (cursorDrag) PostMenuCommand(GetParent(), ID_GRAPH_CHANGED);
}

void GraphPanel_cls::OnKeyDown(wxKeyEvent& event) {
    const int modifiers = event.GetModifiers();
    const int code = event.GetKeyCode();
    if (modifiers == wxMOD_CONTROL && (code == 'Y' || code == 'Z')) {
        ShortcutForwarder_cls::Forward(event);
    } else if (modifiers == wxMOD_NONE && group) {
        int channel = -1;
        if (code == 'R') channel = 0;
        if (code == 'G') channel = 1;
        if (code == 'B') channel = 2;
        if (code == 'A') channel = 3;
        // A channel key picks that channel alone, or all channels when it was picked already.
        group->SelectCurve((channel >= 0 && group->SelectedCurve() != channel) ? channel : -1);
        if (code == WXK_DELETE) group->DeleteSelectedKeys();
        PostMenuCommand(GetParent(), ID_GRAPH_CHANGED);
        Refresh(false);
    }
    // Skipped in every case, so the key also reaches other handlers.
    event.Skip();
}

void GraphPanel_cls::InsertKeyAtCursor() {
    if (!group) return;
    const double t = PixelToX(cursorColumn_);
    group->InsertKey(-1, t, -9999);
    // The selection is replaced by the keys in a strip 0.002 wide around the cursor's domain
    // value; this is how the new keys become selected.
    group->DeselectKeys();
    group->SelectKeysInRect(t - 0.001, t + 0.001, 0, 0, true);
    Refresh(false);
}

void GraphPanel_cls::PickColourAtCursor() {
    if (!GpColourDialogEX) return;
    float rgb[3];
    GetCursorValues(rgb);
    GpColourDialogEX->SetColourRGB(rgb);
    // Frozen while the modal dialog runs and thawed on both outcomes, so Freeze and Thaw stay
    // paired.
    Freeze();
    // The group is checked only after the dialog closes; the key is set at the cursor column as it
    // is then.
    if (GpColourDialogEX->ShowModal() == wxID_OK && group) {
        const float* chosen = GpColourDialogEX->GetColourRGB();
        group->SetKeyFrame({chosen[0], chosen[1], chosen[2], 1.0}, true,
                           PixelToX(cursorColumn_));
    }
    Thaw();
    Refresh(false);
}

void GraphPanel_cls::OnMenu(wxCommandEvent& event) {
    switch (event.GetId()) {
    case ID_GRAPH_INSERT_KEY:
        InsertKeyAtCursor();
        break;
    case ID_GRAPH_DELETE_KEY:
        // The refresh runs with or without a group.
        if (group) group->DeleteSelectedKeys();
        Refresh(false);
        break;
    case ID_GRAPH_SELECT_COLOR:
        PickColourAtCursor();
        break;
    default:
        event.Skip();
        break;
    }
}

// Strip of icon cells with one selected.
#include "common/gui/IconSelector.h"

#include "platform/FileNumbers.h"

#include <algorithm>
#include <string>

#include "common/gui/BestSize.h"

#include <wx/dcbuffer.h>

namespace {
// Cell width in pixels; each 16 x 16 icon is drawn 2 pixels in from its cell's edges.
const int kCell = 20;
const int kPageSlot = 24;  // room kept for the page text at the strip's right end
}

IconSelector_cls::IconSelector_cls(wxWindow* parent, wxWindowID id, int selection, int cellCount,
                                   const std::vector<wxBitmap>& images, const wxPoint& pos,
                                   const wxSize& size)
    : wxPanel(parent, id, pos, size, wxNO_BORDER | wxTAB_TRAVERSAL, "panel"),
      m_images(16, 16, true),
      m_selection(selection),
      m_cellCount(cellCount),
      m_madeWidth(size.x) {
    SetBackgroundColour(wxColour(216, 216, 216));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // SetImages replaces the cellCount argument with the number of images given.
    SetImages(images);
    Bind(wxEVT_PAINT, &IconSelector_cls::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &IconSelector_cls::OnLeftDown, this);
    Bind(wxEVT_KEY_DOWN, &IconSelector_cls::OnKeyDown, this);
    RepaintOnKeyboard(this);
}

void IconSelector_cls::SetImages(const std::vector<wxBitmap>& images) {
    m_images.RemoveAll();
    for (const wxBitmap& b : images) {
        if (!b.IsOk()) continue;
        if (b.GetWidth() == 16 && b.GetHeight() == 16) {
            m_images.Add(b);
        } else {
            wxImage img = b.ConvertToImage();
            m_images.Add(wxBitmap(img.Scale(16, 16, wxIMAGE_QUALITY_HIGH)));
        }
    }
    // Every bitmap given is counted, invalid ones too, so a skipped one leaves fewer images than
    // cells and Draw then shows icons only if exactly one was kept.
    m_cellCount = static_cast<int>(images.size());
    CellsChanged();
}

void IconSelector_cls::SetSelection(int index) {
    m_selection = index;
    Refresh(false);
}

void IconSelector_cls::SetCellCount(int count) {
    m_cellCount = count < 0 ? 0 : count;
    CellsChanged();
}

void IconSelector_cls::CellsChanged() {
    FitAfterBestSizeChange(this, m_madeWidth);
    Refresh(false);
}

wxSize IconSelector_cls::PageTextExtent(const wxString& text) const {
    int w = 0, h = 0;
    GetTextExtent(text, &w, &h, nullptr, nullptr, wxNORMAL_FONT);
    return wxSize(w, h);
}

wxSize IconSelector_cls::DoGetBestSize() const {
    // The widest page text has the cell count on both sides of the slash.
    const std::string count = platform::FormatUInt(static_cast<unsigned>(std::max(m_cellCount, 0)));
    const wxSize text = PageTextExtent(wxString::FromUTF8(count + "/" + count));
    // Width is cells, a 4-pixel gap and the text slot: 12 cells with a "12/12" text w pixels wide
    // gives 240 + 4 + max(24, w + 2).
    return wxSize(m_cellCount * kCell + 4 + std::max(kPageSlot, text.x + 2), std::max(kCell, text.y));
}

wxPoint IconSelector_cls::PageTextPosition() const {
    // Right of the cells, in a slot at the strip's right end that is as wide as the text.
    const wxSize client = GetClientSize();
    const wxSize text = PageTextExtent(PageText());
    // The slot's left edge, but never left of the cells' end plus 4: client 300 and text 20 wide
    // gives 276; 12 cells keep it at least at 244.
    const int x = std::max(client.x - std::max(kPageSlot, text.x + 2), m_cellCount * kCell + 4);
    const int y0 = (client.y - kCell) / 2;  // the cells' top, as Draw places them
    return wxPoint(x, std::max(0, y0 + (kCell - text.y) / 2));
}

wxString IconSelector_cls::PageText() const {
    if (m_cellCount <= 0) return wxString();
    // The selected cell's index; a selection on no cell (-1 once the last light went, or
    // one past the cells) reads "-", never as a huge unsigned number.
    const bool onCell = m_selection >= 0 && m_selection < m_cellCount;
    // The index is printed as stored, counted from 0: selection 2 of 5 reads "2/5".
    const std::string index = onCell ? platform::FormatUInt(static_cast<unsigned>(m_selection)) : "-";
    return wxString::FromUTF8(index + "/" + platform::FormatUInt(static_cast<unsigned>(m_cellCount)));
}

int IconSelector_cls::CellAt(int x) const {
    // Negative x is rejected first, since division truncates toward zero and x = -5 would give
    // cell 0; x = 45 gives cell 2.
    if (x < 0) return -1;
    const int cell = x / kCell;
    return cell < m_cellCount ? cell : -1;
}

void IconSelector_cls::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void IconSelector_cls::Draw(wxDC& dc) {
    const wxSize client = GetClientSize();
    dc.SetBackground(wxBrush(wxColour(216, 216, 216), wxBRUSHSTYLE_SOLID));
    dc.Clear();
    dc.SetFont(*wxNORMAL_FONT);
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Cells are centred vertically; a grey band under all cells, then the selected cell painted
    // yellow over it.
    const int y0 = (client.y - kCell) / 2;
    dc.SetBrush(wxBrush(wxColour(128, 128, 128)));
    dc.DrawRectangle(0, y0, m_cellCount * kCell, kCell);
    const int images = m_images.GetImageCount();
    for (int i = 0; i < m_cellCount; ++i) {
        if (i == m_selection) {
            dc.SetBrush(wxBrush(wxColour(255, 255, 0)));
            dc.DrawRectangle(kCell * i, y0, kCell, kCell);
        }
        int image = -1;
        // A single image repeats in every cell; otherwise images are drawn only when their count
        // equals the cell count.
        if (images == 1)
            image = 0;
        else if (images == m_cellCount)
            image = i;
        if (image >= 0)
            m_images.Draw(image, dc, kCell * i + 2, y0 + 2, wxIMAGELIST_DRAW_TRANSPARENT);
    }
    if (m_cellCount != 0) {
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(PageText(), PageTextPosition());
    }
    // The keyboard frame surrounds the cells and is at least one cell wide, so an empty strip
    // still shows it.
    DrawKeyboardMark(dc, this, wxRect(0, y0, std::max(m_cellCount * kCell, kCell), kCell));
}

void IconSelector_cls::OnLeftDown(wxMouseEvent& event) {
    const int cell = CellAt(event.GetX());
    if (cell < 0) return;
    Choose(cell);
}

void IconSelector_cls::Choose(int cell) {
    m_selection = cell;
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent selected(wxEVT_COMBOBOX, GetId());
        selected.SetEventObject(this);
        selected.SetInt(cell);
        // Queued rather than processed, so the parent's handler runs after this one returns; the
        // event carries the cell in its int.
        parent->GetEventHandler()->AddPendingEvent(selected);
    }
    Refresh(false);
}

bool IconSelector_cls::UsesKey(const wxKeyEvent& event) const {
    if (event.HasAnyModifiers() || m_cellCount <= 0) return false;
    const int key = event.GetKeyCode();
    return key == WXK_LEFT || key == WXK_RIGHT || key == WXK_NUMPAD_LEFT || key == WXK_NUMPAD_RIGHT;
}

void IconSelector_cls::OnKeyDown(wxKeyEvent& event) {
    if (UsesKey(event)) {
        const int key = event.GetKeyCode();
        const int step = key == WXK_LEFT || key == WXK_NUMPAD_LEFT ? -1 : 1;
        // A selection on no cell starts outside the ends: with 5 cells and selection -1, Right
        // gives 0 and Left starts from 5 to give 4.
        const int from = m_selection >= 0 && m_selection < m_cellCount ? m_selection : (step > 0 ? -1 : m_cellCount);
        // Clamped at the ends, so Left on cell 0 lands on 0 again, and no event is sent when the
        // cell is unchanged.
        const int cell = std::clamp(from + step, 0, m_cellCount - 1);
        if (cell != m_selection) Choose(cell);
        return;
    }
    ForwardCommand(event);
    if (IsWindowKey(event)) event.Skip();  // the window's accelerators see it too
}

// The About boxes.
#include "app/gui/AboutBox.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/hyperlink.h>
#include <wx/pen.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <string>
#include <utility>

#include "common/gui/MessageHelpers.h"
#include "platform/Trace.h"

namespace {

/// Pixels between the web page's address and the frame drawn round it.
const int kLinkFrameGap = 2;

/// The About box's web page link, which draws a dotted frame round its address while it
/// holds the keyboard: the toolkit's own focus mark for a link that draws itself is all but
/// invisible under GTK's theme.
class AboutPageLink : public wxGenericHyperlinkCtrl {
public:
    AboutPageLink(wxWindow* parent, const wxString& url)
        : wxGenericHyperlinkCtrl(parent, wxID_ANY, url, url, wxDefaultPosition, wxDefaultSize, wxHL_DEFAULT_STYLE,
                                 "hyperlink") {
        // Bound, so it runs before (and instead of) the toolkit's own paint handler.
        Bind(wxEVT_PAINT, &AboutPageLink::OnPaintFramed, this);
    }

protected:
    // Room for the frame round the address.
    wxSize DoGetBestClientSize() const override {
        return wxGenericHyperlinkCtrl::DoGetBestClientSize() + wxSize(2 * kLinkFrameGap + 2, 2 * kLinkFrameGap + 2);
    }

private:
    void OnPaintFramed(wxPaintEvent&) {
        wxPaintDC dc(this);
        // The address with its frame, centred as the toolkit centres the address alone.
        const wxRect frame = GetLabelRect();
        dc.SetFont(GetFont());
        dc.SetTextForeground(GetForegroundColour());
        dc.SetTextBackground(GetBackgroundColour());
        dc.DrawText(GetLabel(), frame.GetTopLeft() + wxPoint(kLinkFrameGap + 1, kLinkFrameGap + 1));
        if (!HasFocus()) return;
        dc.SetPen(wxPen(GetForegroundColour(), 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(frame);
    }
};

}  // namespace

bool OpenInWebBrowser(const wxString& url) {
    // Its failure is told by the caller in the program's words; the toolkit's own message
    // ("Failed to open URL ...") would add nothing.
    wxLogNull quiet;
    return wxLaunchDefaultBrowser(url);
}

const char* AboutBox_cls::ProductPage() {
    return "https://pelthorn3.example.org/";
}

AboutBox_cls::AboutBox_cls(wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxString& text, WebPageOpener openPage)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               "dialog"),
      m_openPage(std::move(openPage)) {
    auto* label =
        new wxStaticText(this, wxID_ANY, text, wxDefaultPosition, wxSize(480, -1), 0, "staticText");
    // GTK's own link button draws in the theme's link colour whatever it is told: the
    // link that draws itself shows the colours set here. It centres its text in the room
    // its text needs beyond its best size, so the width is given after it is made (a width
    // given to the constructor becomes its best size and puts the text at the left).
    m_link = new AboutPageLink(this, ProductPage());
    m_link->SetSize(wxSize(480, -1));
    m_link->SetVisitedColour(wxColour(32, 32, 255));
    m_link->SetNormalColour(wxColour(255, 32, 32));
    m_link->Bind(wxEVT_HYPERLINK, &AboutBox_cls::OnLink, this);
    // Tab reaches the link, but GTK gives Return to the box's default button: on the link,
    // Return (and Space) open the page, as a click does.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (wxWindow::FindFocus() == m_link && !event.HasAnyModifiers() &&
            (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE)) {
            m_link->SetVisited(true);
            m_link->Refresh();
            wxHyperlinkEvent open(m_link, m_link->GetId(), m_link->GetURL());
            m_link->GetEventHandler()->ProcessEvent(open);
            return;
        }
        event.Skip();
    });
    auto* ok = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button");

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok);
    buttons->AddStretchSpacer();

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(30, 30);
    column->Add(label, 0, wxEXPAND);
    column->Add(10, 10);
    column->Add(m_link, 0, wxEXPAND);
    column->Add(10, 10);
    column->Add(buttons, 0, wxEXPAND);
    column->Add(10, 10);

    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(50, 50);
    outer->Add(column, 1, wxEXPAND);
    outer->Add(50, 50);
    SetSizerAndFit(outer);
    // The link comes first in the tab order and would take the focus, so Enter would open
    // the web page (and, without a browser, an error box): OK is the default and has the
    // focus, and Enter just closes the box.
    ok->SetDefault();
    ok->SetFocus();
}

void AboutBox_cls::OnLink(wxHyperlinkEvent& event) {
    // Handled here in every case: the toolkit's own handling would launch the browser again
    // and log its failure through the toolkit.
    const wxString url = event.GetURL();
    if (m_openPage && m_openPage(url)) return;
    platform::ReportError("No web browser could be started for " + std::string(url.utf8_str()));
    ShowMessageBox(this,
                   FormatMessageText(wxGetTranslation("No web browser could be started to show\n\n{}\n\n"
                                                      "Copy the address (right-click the link, \"Copy URL\") "
                                                      "and open it in a browser."),
                                     {url}),
                   wxGetTranslation("Web page"));
}

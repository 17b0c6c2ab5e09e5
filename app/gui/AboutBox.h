// The About boxes: a plain dialog with a text, the product's web page and an OK button.
#pragma once

#include <wx/dialog.h>

#include <functional>

class wxGenericHyperlinkCtrl;
class wxHyperlinkEvent;

/// Opens `url` in the user's web browser; false when no browser could be started. It tells
/// the user nothing itself.
using WebPageOpener = std::function<bool(const wxString& url)>;

/// The desktop's web browser for `url` (through the toolkit, whose own complaints are kept
/// quiet); false when none could be started.
bool OpenInWebBrowser(const wxString& url);

class AboutBox_cls : public wxDialog {
public:
    /// The product's web page shown under the text.
    static const char* ProductPage();

    /// A dialog of `parent` with `title`, the text 480 pixels wide, the web page link and
    /// "OK" (wxID_OK), fitted to its content. Shown modally by its creator. A click on the
    /// link opens the page through `openPage`; when that fails the box says so in a message
    /// naming the address, and stays open with the link, whose menu copies the address.
    AboutBox_cls(wxWindow* parent, wxWindowID id, const wxString& title, const wxString& text,
                 WebPageOpener openPage = OpenInWebBrowser);

    /// The web page link; it draws itself, in red until visited, with a dotted frame round
    /// its address while it holds the keyboard.
    wxGenericHyperlinkCtrl* Link() const { return m_link; }

private:
    void OnLink(wxHyperlinkEvent& event);

    wxGenericHyperlinkCtrl* m_link;
    WebPageOpener m_openPage;
};

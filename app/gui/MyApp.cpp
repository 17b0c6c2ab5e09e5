// The application object.
#include "app/gui/MyApp.h"

#include <cstdio>
#include <memory>
#include <string>

#include <wx/image.h>
#include <wx/log.h>

#include "app/ProcessLocale.h"
#include "app/gui/AppCore.h"
#include "app/gui/FrameMain.h"
#include "data/DataLoader.h"
#include "common/gui/MessageHelpers.h"
#include "platform/ProgramPaths.h"
#include "platform/TextDecoding.h"
#include "platform/Trace.h"
#include "timeline/Parameter.h"

namespace {

// The toolkit decodes the command line in the locale's encoding: under the C locale each
// byte of a UTF-8 name becomes a character of its own. Encoding it back the same way gives
// the bytes the user typed, which are the file's name whatever the locale.
std::string ArgumentBytes(const wxString& argument) {
    const auto bytes = argument.mb_str(wxConvLocal);
    if (bytes.data() && (bytes.length() > 0 || argument.empty())) return std::string(bytes.data(), bytes.length());
    return argument.utf8_string();
}

}  // namespace

MyApp::~MyApp() = default;

bool MyApp::OnInit() {
    // The toolkit would show what it logs in windows of its own (a log dialog at the next
    // idle, with its own quirks): its messages go to the terminal, and the program tells
    // the user in its own words where it matters.
    platform::RouteToolkitLogToStandardError();
    {
        // A system without the user's language installed is no reason for a message box.
        wxLogNull quiet;
        m_locale.Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT);
        wxLocale::AddCatalogLookupPathPrefix(".");
        wxLocale::AddCatalogLookupPathPrefix("./locale");
        wxLocale::AddCatalogLookupPathPrefix(
            wxString::FromUTF8(platform::FindProgramData("locale")));
        m_locale.AddCatalog("Pelthorn2");
    }
    SetUserLocaleKeepingCNumbers();
    InitInterpTypeNames();

    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxTIFFHandler);

    m_core = new AppCore_cls();
    FrameMain_cls* frame = m_core->GetFrameMain();
    if (platform::TraceEnabled()) {
        // Start-up as a user waits for it: the frame mapped on the screen, and the first idle
        // turn after it, which comes once the frame and its views have had their first paint.
        auto traced = std::make_shared<int>(0);
        auto traceAfterStart = [](const char* what) {
            char line[80];
            std::snprintf(line, sizeof line, "%s after %.3f s", what, platform::SecondsSinceProcessStart());
            platform::Trace(line);
        };
        frame->Bind(wxEVT_SHOW, [traced, traceAfterStart](wxShowEvent& event) {
            event.Skip();
            if (*traced == 0 && event.IsShown()) {
                *traced = 1;
                traceAfterStart("Frame shown");
            }
        });
        frame->Bind(wxEVT_IDLE, [traced, traceAfterStart](wxIdleEvent& event) {
            event.Skip();
            if (*traced != 1) return;
            *traced = 2;
            traceAfterStart("Frame painted");
        });
    }

    frame->Show(true);
    SetTopWindow(frame);

    // A file handed over on the command line, as when a file is opened with the program:
    // a project (".ptp") is opened, anything else is taken as the first snapshot file of a
    // sequence and loaded.
    if (argc > 1) {
        // Kept absolute, so that the paths the program keeps still name the file once it
        // is started from another folder.
        const std::string bytes = ArgumentBytes(argv[1]);
        if (!platform::IsValidUtf8(bytes)) {
            // The program keeps every file name as UTF-8 text: a name of other bytes would
            // name another file, or none, and is told instead of being passed over.
            const std::string message = "The file named on the command line is not opened: its name \"" +
                                        platform::ShowableUtf8(bytes) +
                                        "\" is not UTF-8 text, which this program keeps file names as: rename the file to open it.";
            platform::ReportError(message);
            CallAfter([message]() {
                if (GpFrameMain) ShowMessageBox(GpFrameMain, wxString::FromUTF8(message), "Warning");
            });
            return true;
        }
        const wxString path = wxString::FromUTF8(platform::AbsolutePath(bytes));
        CallAfter([path]() {
            if (!GpFrameMain) return;
            if (path.Lower().EndsWith(".ptp"))
                GpFrameMain->OpenProjectFile(path);
            else if (GpDataLoader)
                GpDataLoader->SetFileAndLoad(path);
        });
    }
    return true;
}

int MyApp::OnExit() {
    delete m_core;
    m_core = nullptr;
    return 0;
}

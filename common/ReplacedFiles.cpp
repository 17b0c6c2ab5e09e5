// Which files a run would replace, and how the user is asked about them.
#include "common/ReplacedFiles.h"

#include <algorithm>

#include <wx/filefn.h>
#include <wx/translation.h>

std::vector<wxString> ExistingFiles(const std::vector<wxString>& names) {
    std::vector<wxString> existing;
    // A linear search keeps each name once, at its first place, and names that are not existing
    // files are dropped.
    for (const wxString& name : names)
        if (wxFileExists(name) && std::find(existing.begin(), existing.end(), name) == existing.end())
            existing.push_back(name);
    return existing;
}

wxString ReplaceQuestion(const std::vector<wxString>& existing, size_t listed) {
    wxString question;
    // A single file gets its own wording, with no count.
    if (existing.size() == 1) {
        question << "\"" << existing[0] << "\" " << wxGetTranslation("already exists.") << "\n"
                 << wxGetTranslation("Replace it?");
        return question;
    }
    question << wxString::Format(wxGetTranslation("%d files already exist:"), static_cast<int>(existing.size()));
    // At least one name is listed even with listed 0. Example: 7 files with listed 5 name 5 and
    // end with "and 2 more."
    const size_t named = std::min(existing.size(), std::max<size_t>(listed, 1));
    for (size_t k = 0; k < named; ++k) question << "\n\"" << existing[k] << "\"";
    if (existing.size() > named)
        question << "\n" << wxString::Format(wxGetTranslation("and %d more."), static_cast<int>(existing.size() - named));
    question << "\n" << wxGetTranslation("Replace them?");
    return question;
}

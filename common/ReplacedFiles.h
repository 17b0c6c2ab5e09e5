// Runs that write files at names the user typed or chose: which of those files exist
// already, and the one question asked before any of them is replaced.
#pragma once

#include <cstddef>
#include <vector>

#include <wx/string.h>

/// The names among `names` that exist as regular files, in the order given, each once. A
/// folder or a device in a name's place is not a file the run would replace (its write
/// fails and says so).
std::vector<wxString> ExistingFiles(const std::vector<wxString>& names);

/// The question asked once before a run writes over `existing` (not empty): one file is
/// named ("\"<name>\" already exists." and "Replace it?"); more are counted and the first
/// `listed` of them named, the rest counted again ("and N more.").
wxString ReplaceQuestion(const std::vector<wxString>& existing, size_t listed = 5);

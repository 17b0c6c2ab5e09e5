// Where the program finds its data folders and keeps its configuration file, and the
// process facts the rest of the program asks the system for.
#pragma once

#include <string>

namespace platform {

/// Folder of the running executable, without a trailing '/'.
std::string ExecutableDir();

/// The current working directory, without a trailing '/'.
std::string WorkingDirectory();

/// `path` made absolute against the working directory (an absolute path stays as it is), with
/// "." and ".." steps and doubled '/' taken out as written, without following links, so a
/// path the program keeps names the same file whatever folder it is later started from.
/// An empty path stays empty.
std::string AbsolutePath(const std::string& path);

/// The id of this process.
long ProcessId();

/// The installed data folder ("<prefix>/share/pelthorn3").
std::string InstalledDataDir();

/// Path of a program data file or folder given relative to the program's folder
/// (for example "ICONS/open.png" or "GL/Phong.vert"): the working directory first,
/// then beside the executable, then the installed data folder. When it is in none of
/// them, the path under the working directory is returned (its open fails and the
/// caller reports it).
std::string FindProgramData(const std::string& relative);

/// The configuration file the settings are written to: beside the executable when that
/// folder and file can be written, otherwise `UserConfigFilePath`. `exeDir` overrides the
/// executable folder (tests).
std::string ConfigFilePath(const std::string& fileName = "Pelthorn3Configure.txt",
                           const std::string& exeDir = std::string());

/// The configuration file the settings are read from: `ConfigFilePath` when that file
/// exists, else the file beside the executable when it exists (a read-only configuration
/// is still used; the settings then go to `ConfigFilePath`), else `ConfigFilePath`.
std::string ConfigReadPath(const std::string& fileName = "Pelthorn3Configure.txt",
                           const std::string& exeDir = std::string());

/// The user's own configuration file: $XDG_CONFIG_HOME/pelthorn3/<fileName> (default
/// ~/.config/pelthorn3/); its folder is created when missing.
std::string UserConfigFilePath(const std::string& fileName = "Pelthorn3Configure.txt");

/// True when `path` names an existing regular file or folder.
bool PathExists(const std::string& path);

/// True when `path` names an existing folder (a link to one included).
bool IsFolder(const std::string& path);

/// Why no file can be created in the folder `folder` ("" the working directory): "" when
/// it is an existing folder this process may write into, else the reason ("No such file or
/// directory", "is not a folder", "Permission denied").
std::string FolderWriteProblem(const std::string& folder);

}  // namespace platform

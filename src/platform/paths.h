#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace quelda {

// Where the program keeps its files on this computer. Everything the program stores goes under
// the config folder (the registry store) or the data folder (the C root and its tree). When the
// environment variable QUELDA_ROOT is set, all of them move under it, which gives tests a sandbox:
//   config  $QUELDA_ROOT/config/quelda      else $XDG_CONFIG_HOME/quelda (~/.config/quelda)
//   data    $QUELDA_ROOT/data/quelda        else $XDG_DATA_HOME/quelda   (~/.local/share/quelda)
//   home    $QUELDA_ROOT/home               else $HOME
std::filesystem::path ConfigFolder();
std::filesystem::path DataFolder();
std::filesystem::path HomeFolder();

// The desktop's own folders, where the program registers itself (desktop entries, icons, file
// types, default handlers) and keeps its hand-over socket. Under QUELDA_ROOT they move too:
//   data home    $QUELDA_ROOT/data        else $XDG_DATA_HOME   (~/.local/share)
//   config home  $QUELDA_ROOT/config      else $XDG_CONFIG_HOME (~/.config)
//   data dirs    $XDG_DATA_DIRS, else /usr/local/share and /usr/share (the system's, also in the
//                sandbox: a program installed system-wide is found there)
//   runtime      $QUELDA_ROOT/run         else $XDG_RUNTIME_DIR; empty when that is unset
std::filesystem::path XdgDataHome();
std::filesystem::path XdgConfigHome();
std::vector<std::filesystem::path> XdgDataDirs();
std::filesystem::path RuntimeFolder();

// The private tree that stands in for drive C: (like a Wine prefix): DataFolder()/drive_c.
std::filesystem::path DriveCRoot();

// The folders that "\My Documents", "\My Documents\My Pictures" and "\Desktop" stand for. They
// are the person's real folders, so what they save or export lands where they expect.
struct KnownFolders {
  std::filesystem::path drive_c;
  std::filesystem::path documents;
  std::filesystem::path pictures;
  std::filesystem::path desktop;

  // From the environment: under QUELDA_ROOT home/Documents, home/Pictures and home/Desktop;
  // otherwise the XDG user folders of ~/.config/user-dirs.dirs, falling back to ~/Documents,
  // ~/Pictures and ~/Desktop.
  static KnownFolders FromEnvironment();
};

// Turns a path as the program composes it ("c:\My Documents\x.ac", "\Program Files\Zindral\")
// into a host path:
//   - "\" becomes "/";
//   - drive "c:" (either case) and a path starting with "\" lead into the C root;
//   - any other drive, and "\\server\share" paths, lead to a place that cannot exist, so that
//     writing there fails and the caller's fall-back runs;
//   - under the C root, "My Documents", "My Documents\My Pictures" and "Desktop" (any case) are
//     the person's real folders;
//   - a host absolute path ("/home/...") keeps its place; only its "\" separators are turned;
//   - a relative path stays relative.
// The bytes of names are left as they are.
std::filesystem::path HostPath(std::string_view program_path, const KnownFolders& folders);

// HostPath with the folders of the environment.
std::filesystem::path HostPath(std::string_view program_path);

}  // namespace quelda

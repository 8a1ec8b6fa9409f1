#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quelda {

// Files named the way the program composes paths (Windows-1252, "\" separators, drive letters),
// on their way to the host file system (platform/paths.h).

std::filesystem::path ProgramHostPath(std::string_view program_path);
// The other way, for a file chosen in a dialog (UTF-8): converted once, here. Nothing when a
// character of the name has no Windows-1252 byte, since the file could not be named again.
std::optional<std::string> ProgramPathOfHost(std::string_view host_path);
bool ProgramFileExists(std::string_view program_path);
bool ProgramFolderExists(std::string_view program_path);
// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadProgramFile(std::string_view program_path);

// The path with the extension of its file name replaced ("x\Card_1.html", ".txt").
std::string WithExtension(std::string_view program_path, std::string_view extension);
// The folder part without the final "\" ("c:\a\b.html" gives "c:\a"), and the file name part;
// "/" separates folders too, as in the paths that dialogs choose.
std::string_view FolderOf(std::string_view program_path);
std::string_view FileNameOf(std::string_view program_path);

// The text as the e-mail programs' files are written: line by line, CR LF after every line.
std::string AsCrLfLines(std::string_view text);

// Writes a file of the program's signature sets, replacing it safely (platform/file_io.h):
//   - a read-only target is refused, not bypassed;
//   - unless `ours` (the program wrote it before), an existing target is first copied to its
//     name + ".bak", keeping an older backup, and nothing is replaced when that copy fails;
//   - missing folders are created only inside the program's private C tree.
bool WriteSignatureFile(std::string_view program_path, std::string_view bytes, bool ours);

// Makes the folders above the file's own folder writable again, as far as they lie in the
// program's private C tree; folders elsewhere are never changed. Failures are not reported.
void ClearAncestorReadOnly(std::string_view program_path);

}  // namespace quelda

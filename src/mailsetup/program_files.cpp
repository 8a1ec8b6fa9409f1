/*
 * Converts between the program's Windows-1252, backslash-separated paths and host paths, and does
 * the file work the signature set-ups need. That work covers existence checks, whole-file reads,
 * path splitting, CR LF line endings and guarded writes. IsInsideCTree compares paths lexically
 * with DriveCRoot. Its answer decides which folders WriteSignatureFile may create and which ones
 * ClearAncestorReadOnly may make writable.
 */
#include "mailsetup/program_files.h"

#include <sys/stat.h>

#include <system_error>
#include <vector>

#include "base/codepage.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace quelda {

namespace fs = std::filesystem;

namespace {

// A path chosen in a dialog is a host path, with "/" between its folders.
constexpr std::string_view kFolderSeparators = "\\/";
// A colon also ends the folder part of a file name, so "c:Card.html" has the name "Card.html".
constexpr std::string_view kPathSeparators = "\\/:";

bool IsInsideCTree(const fs::path& host) {
  const fs::path root = DriveCRoot().lexically_normal();
  const fs::path relative = host.lexically_normal().lexically_relative(root);
  // An empty relative path means the two could not be related, and a first element of ".." means
  // the path is outside the root; the root itself gives "." and counts as inside.
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

fs::path ProgramHostPath(std::string_view program_path) {
  return HostPath(Windows1252ToUtf8(program_path));
}

std::optional<std::string> ProgramPathOfHost(std::string_view host_path) {
  std::string program_path = Utf8ToWindows1252(host_path);
  // A round trip catches any character with no Windows-1252 byte, because it does not come back
  // unchanged.
  if (Windows1252ToUtf8(program_path) != host_path) return std::nullopt;
  return program_path;
}

bool ProgramFileExists(std::string_view program_path) {
  std::error_code error;
  // With the error_code overload, a failed check reads as "not there" instead of throwing.
  return !program_path.empty() && fs::is_regular_file(ProgramHostPath(program_path), error);
}

bool ProgramFolderExists(std::string_view program_path) {
  std::error_code error;
  return !program_path.empty() && fs::is_directory(ProgramHostPath(program_path), error);
}

std::optional<std::string> ReadProgramFile(std::string_view program_path) {
  std::vector<std::uint8_t> bytes;
  if (program_path.empty() || !ReadWholeFile(ProgramHostPath(program_path).string(), bytes))
    return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

std::string WithExtension(std::string_view program_path, std::string_view extension) {
  // With no separator, find_last_of gives npos and npos + 1 wraps to 0, so the name starts at the
  // beginning.
  const std::size_t name_start = program_path.find_last_of(kPathSeparators) + 1;
  const std::size_t dot = program_path.rfind('.');
  // A dot before the last separator belongs to a folder: "a.b\c" with ".txt" gives "a.b\c.txt".
  const std::size_t end =
      (dot != std::string_view::npos && dot >= name_start) ? dot : program_path.size();
  return std::string(program_path.substr(0, end)) + std::string(extension);
}

std::string_view FolderOf(std::string_view program_path) {
  const std::size_t slash = program_path.find_last_of(kFolderSeparators);
  return slash == std::string_view::npos ? std::string_view() : program_path.substr(0, slash);
}

std::string_view FileNameOf(std::string_view program_path) {
  return program_path.substr(program_path.find_last_of(kPathSeparators) + 1);
}

// Example: "a\nb\r\n" gives "a\r\nb\r\n". A lone CR, a lone LF or a CR LF pair each end one line,
// the last line gets CR LF even without an ending, and empty text stays empty.
std::string AsCrLfLines(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    out.append(text.substr(at, end - at)).append("\r\n");
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  return out;
}

bool WriteSignatureFile(std::string_view program_path, std::string_view bytes, bool ours) {
  if (program_path.empty()) return false;
  const fs::path host = ProgramHostPath(program_path);
  std::error_code error;
  struct stat info {};
  const bool exists = ::stat(host.c_str(), &info) == 0;
  // An existing target that is not a regular file, or lacks the owner's write bit, is refused
  // before any backup is made.
  if (exists && (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) == 0)) return false;
  if (exists && !ours) {
    // With skip_existing an older .bak is left as it is; an error from the copy stops the write.
    fs::copy_file(host, fs::path(host.string() + ".bak"), fs::copy_options::skip_existing, error);
    if (error) return false;
  }
  // A failure to create the folders is not checked here; only the result of the write is returned.
  if (!exists && IsInsideCTree(host.parent_path()))
    fs::create_directories(host.parent_path(), error);
  return WriteFileReplacing(host.string(), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void ClearAncestorReadOnly(std::string_view program_path) {
  const std::string_view folder = FolderOf(program_path);
  // Only backslashes are walked, so each prefix before one is an ancestor. For "c:\a\b\x.html" the
  // folder is "c:\a\b", which gives "c:" (skipped as a drive) and "c:\a"; the file's own folder is
  // never reached.
  for (std::size_t slash = folder.find('\\'); slash != std::string_view::npos;
       slash = folder.find('\\', slash + 1)) {
    const std::string_view ancestor = folder.substr(0, slash);
    if (ancestor.empty() || ancestor.back() == ':') continue;
    const fs::path host = ProgramHostPath(ancestor);
    struct stat info {};
    if (!IsInsideCTree(host) || ::stat(host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
      continue;
    // The other permission bits are kept and only the owner's write bit is added; chmod's result
    // is ignored.
    if ((info.st_mode & S_IWUSR) == 0) ::chmod(host.c_str(), (info.st_mode & 07777) | S_IWUSR);
  }
}

}  // namespace quelda

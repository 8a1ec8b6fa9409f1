/*
 * Writes the Outlook and Outlook Express signature files and recognises sets the program wrote by
 * a ".tirm" marker beside the page that holds a SoftwareID line. WriteOutlookSignatureFiles tries
 * up to three places for the page, updating OutlookSignaturePath at each try. It then writes the
 * three companion files beside the final path. Whether an existing file counts as ours, and is
 * replaced without a backup, comes from HasOwnMarker each time.
 */
#include "mailsetup/signature_files.h"

#include "base/ascii_case.h"
#include "base/trim.h"
#include "mailsetup/program_files.h"
#include "mailsetup/signature_page.h"

namespace quelda {

namespace {

std::string MarkerLine() { return "SoftwareID=" + std::to_string(kProductId); }

bool WritePageAt(std::string_view path, std::string_view page, bool ours) {
  ClearAncestorReadOnly(path);
  return WriteSignatureFile(path, AsCrLfLines(page), ours);
}

// The path moved onto drive c:, where the program's tree always is.
std::string OnDriveC(std::string_view path) {
  const std::size_t colon = path.find(':');
  // Example: "d:\Sigs\Card_1.html" becomes "c:\Sigs\Card_1.html"; a path with no colon gets "c:"
  // put in front.
  return "c:" + std::string(colon == std::string_view::npos ? path : path.substr(colon + 1));
}

}  // namespace

bool HasOwnMarker(std::string_view page_path) {
  const std::optional<std::string> marker = ReadProgramFile(WithExtension(page_path, ".tirm"));
  if (!marker) return false;
  std::string_view rest = *marker;
  while (!rest.empty()) {
    // Lines end at CR or LF, and a CR LF pair leaves an empty line between them that finds no "="
    // and is passed over.
    const std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const std::size_t equals = line.find('=');
    // Only the first SoftwareID line decides; its key is compared without regard to case and its
    // value is trimmed.
    if (equals != std::string_view::npos &&
        EqualsIgnoringAsciiCase(line.substr(0, equals), "SoftwareID"))
      return Trim(line.substr(equals + 1)) == std::to_string(kProductId);
  }
  return false;
}

SignatureFilesResult WriteOutlookSignatureFiles(SignatureSettings& settings, std::string_view page,
                                                const SignatureSaveQuestion& ask) {
  SignatureFilesResult result;
  std::string& path = settings.OutlookSignaturePath;
  // The extension becomes .html before the first try, so the stored path changes even if nothing
  // is written.
  path = WithExtension(path, ".html");
  result.pageWritten = WritePageAt(path, page, HasOwnMarker(path));
  if (!result.pageWritten) {
    path = OnDriveC(path);
    result.pageWritten = WritePageAt(path, page, HasOwnMarker(path));
  }
  // The person is asked only after both automatic paths fail; a cancelled question leaves the
  // drive-c path in settings.
  if (!result.pageWritten && ask) {
    if (std::optional<std::string> chosen = ask()) {
      path = *chosen;
      result.pageWritten = WritePageAt(path, page, HasOwnMarker(path));
    }
  }
  // The companions go beside the page wherever it ended up, so the set stays whole.
  const bool ours = HasOwnMarker(path);
  const struct {
    const char* extension;
    std::string text;
  } companions[] = {{".txt", ""},
                    {".rtf", AsCrLfLines(RenderSignatureRtf())},
                    {".tirm", AsCrLfLines(MarkerLine())}};
  // Companions are written to the last path tried even when the page was not written; the first
  // one that fails stops the rest, and its path becomes the error.
  for (const auto& companion : companions) {
    const std::string companion_path = WithExtension(path, companion.extension);
    if (!WriteSignatureFile(companion_path, companion.text, ours)) {
      result.error = "Cannot write " + companion_path;
      break;
    }
  }
  return result;
}

bool WriteExpressSignatureFile(const SignatureSettings& settings, std::string_view page,
                               bool ours) {
  return WriteSignatureFile(settings.ExpressSignaturePath, AsCrLfLines(page), ours);
}

}  // namespace quelda

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "mailsetup/signature_settings.h"

namespace quelda {

// Asks the person where to save the signature page ("Card_1.html", HTML files only); nothing
// when they cancel.
using SignatureSaveQuestion = std::function<std::optional<std::string>()>;

struct SignatureFilesResult {
  bool pageWritten = false;  // false: "Cannot create the signature file" and the path
  std::string error;         // a companion file could not be written
  explicit operator bool() const { return pageWritten && error.empty(); }
};

// Whether the ".tirm" marker beside the page says the program wrote this signature set.
bool HasOwnMarker(std::string_view page_path);

// Writes the Outlook signature set at OutlookSignaturePath: the page as ".html" (at the path, then
// on drive c:, then where the person says), then beside it the empty ".txt", the ".rtf" and the
// ".tirm" marker. May change OutlookSignaturePath.
SignatureFilesResult WriteOutlookSignatureFiles(SignatureSettings& settings, std::string_view page,
                                                const SignatureSaveQuestion& ask);

// Writes the page to ExpressSignaturePath; `ours` when the program's own signature entry names it.
bool WriteExpressSignatureFile(const SignatureSettings& settings, std::string_view page, bool ours);

}  // namespace quelda

#include "mailsetup/web_mail_signature.h"

#include "base/codepage.h"

namespace quelda {

std::string SignatureHtmlUtf8(const SignatureSettings& settings, const SignatureSource& source) {
  return Windows1252ToUtf8(RenderSignatureHtml(settings, source));
}

WebMailSignature MakeWebMailSignature(const SignatureSettings& settings,
                                      const SignatureSource& source) {
  // The table of the signature page: the page's own lines around it and the blank lines before it
  // would only push a pasted signature down.
  const std::string page = RenderSignatureHtml(settings, source);
  constexpr std::string_view kOpen = "<TABLE>";
  constexpr std::string_view kClose = "</TABLE>";
  const std::size_t start = page.find(kOpen);
  const std::size_t end = page.rfind(kClose);
  const std::string table = start == std::string::npos || end == std::string::npos
                                ? page
                                : page.substr(start, end + kClose.size() - start);
  std::string text;
  if (!settings.DisplayName.empty()) text = settings.DisplayName + "\n";
  text += source.serverRoot + "?info=" + EscapeUrlValue(source.accountName) + "\n";
  return {Windows1252ToUtf8(table), Windows1252ToUtf8(text)};
}

}  // namespace quelda

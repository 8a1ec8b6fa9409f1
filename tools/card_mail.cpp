/*
 * Implements two commands that share one option parser and one signature builder: printing a
 * web-mail signature, and setting up or removing the signature in Thunderbird or Evolution. Both
 * parse their words into MailArguments with ParseOption, whose setup flag decides which options
 * are accepted, and then load the program's texts. MakeSignature reads the stored settings only
 * when the settings file exists and builds the settings and source that the signature makers take.
 * PrintSignature writes the HTML or text form to standard output, while SetUpMailProgram hands the
 * signature to the Linux mail set-up, or removes it, and prints the result's message.
 */
#include "card_mail.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "base/codepage.h"
#include "mailsetup/linux_mail_setup.h"
#include "mailsetup/signature_page.h"
#include "mailsetup/web_mail_signature.h"
#include "platform/registry.h"
#include "text/lang.h"
#include "text/program_texts.h"
#include "text/settings_store.h"

namespace quelda {

namespace {

struct MailArguments {
  std::string name;  // UTF-8, as typed
  std::string server;
  std::optional<std::string> displayName;
  bool icon = false;
  // On by default; only --no-replies in the set-up command turns it off.
  bool replies = true;
  bool text = false;  // signature: the plain text instead of the HTML
  bool remove = false;
  // An empty path leaves the folder choice to the mail set-up.
  std::filesystem::path profile;
};

// The options both commands share; false for one this command does not take.
bool ParseOption(const std::vector<std::string>& arguments, std::size_t& i, MailArguments& parsed,
                 bool setup) {
  // An option that needs a value is accepted only when a word follows it, and otherwise falls
  // through to the refusal. Taking the value advances i, so the caller's loop skips it.
  const std::string& option = arguments[i];
  const bool hasValue = i + 1 < arguments.size();
  if (option == "--icon") {
    parsed.icon = true;
  } else if (option == "--replies") {
    parsed.replies = true;
  } else if (hasValue && option == "--server") {
    parsed.server = arguments[++i];
  } else if (hasValue && option == "--display-name") {
    parsed.displayName = arguments[++i];
  } else if (!setup && (option == "--html" || option == "--text")) {
    parsed.text = option == "--text";
  } else if (setup && option == "--no-replies") {
    parsed.replies = false;
  } else if (setup && option == "--remove") {
    parsed.remove = true;
  } else if (setup && hasValue && option == "--name") {
    parsed.name = arguments[++i];
  } else if (setup && hasValue && option == "--profile") {
    parsed.profile = arguments[++i];
  } else {
    return false;
  }
  return true;
}

// The settings and source of the signature, as the program would make them after a reset.
struct Signature {
  SignatureSettings settings;
  SignatureSource source;
};

Signature MakeSignature(const MailArguments& arguments, const TextTable& texts) {
  // The person's stored settings when the program has run here; nothing is created otherwise.
  const std::filesystem::path stored = Registry::DefaultFile();
  std::error_code error;
  // A missing file gives an in-memory registry, so the defaults are read without anything being
  // written.
  Registry registry(std::filesystem::exists(stored, error) ? stored
                                                           : std::filesystem::path(":memory:"));
  SettingsStore store(registry, texts.LookupText(0));
  Signature signature;
  // --icon forces the icon; otherwise the stored ShowCard setting decides.
  signature.settings.ShowCard = !arguments.icon && store.ReadShowCard();
  signature.settings.AddToReplies = arguments.replies;
  signature.settings.Origin = SetupOrigin::kAccountMenu;
  if (arguments.displayName)
    signature.settings.DisplayName = Utf8ToWindows1252(*arguments.displayName);
  std::string server = arguments.server;
  // An empty --server falls back to the root of the stored service addresses.
  if (server.empty()) server = store.ReadServiceAddresses().serverRoot;
  // The source is always built from a root ending in '/', so one is added when it is missing.
  if (!server.ends_with('/')) server += '/';
  signature.source = MakeSignatureSource(texts, server, Utf8ToWindows1252(arguments.name));
  return signature;
}

// Every bad command line in both commands ends here with status 2.
int Usage() { return 2; }

}  // namespace

int PrintSignature(const std::vector<std::string>& arguments) {
  // The first word is the account name: it must not be empty and must not look like an option.
  if (arguments.empty() || arguments[0].empty() || arguments[0].front() == '-') return Usage();
  MailArguments parsed;
  parsed.name = arguments[0];
  for (std::size_t i = 1; i < arguments.size(); ++i)
    if (!ParseOption(arguments, i, parsed, false)) return Usage();
  TextTable texts;
  LoadProgramTexts(texts);
  const Signature signature = MakeSignature(parsed, texts);
  const WebMailSignature web = MakeWebMailSignature(signature.settings, signature.source);
  // A reference into web, which lives until the function returns.
  const std::string& out = parsed.text ? web.text : web.html;
  std::fwrite(out.data(), 1, out.size(), stdout);
  // Only the HTML gets a closing newline; the plain text is written exactly as made.
  if (!parsed.text) std::fputs("\n", stdout);
  return 0;
}

int SetUpMailProgram(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return Usage();
  MailProgram program = MailProgram::kNone;
  if (arguments[0] == "thunderbird") program = MailProgram::kThunderbird;
  if (arguments[0] == "evolution") program = MailProgram::kEvolution;
  // Any first word other than the two program names is a usage error.
  if (program == MailProgram::kNone) return Usage();
  MailArguments parsed;
  for (std::size_t i = 1; i < arguments.size(); ++i)
    if (!ParseOption(arguments, i, parsed, true)) return Usage();
  // Set-up needs a name; removal does not.
  if (parsed.name.empty() && !parsed.remove) return Usage();

  TextTable texts;
  LoadProgramTexts(texts);
  LinuxMailOptions options;
  // --profile means the Thunderbird profile folder or the Evolution folder, depending on the
  // program.
  if (program == MailProgram::kThunderbird)
    options.thunderbirdProfile = parsed.profile;
  else
    options.evolutionFolder = parsed.profile;
  SetupResult result;
  if (parsed.remove) {
    result = RemoveLinuxMailSetup(program, texts, options);
  } else {
    const Signature signature = MakeSignature(parsed, texts);
    result = SetUpLinuxMailProgram(program, signature.settings, signature.source, texts, options);
  }
  // The message goes to standard output on success and to standard error otherwise, converted to
  // UTF-8.
  std::fprintf(result ? stdout : stderr, "%s\n", Windows1252ToUtf8(result.message).c_str());
  return result ? 0 : 1;
}

}  // namespace quelda

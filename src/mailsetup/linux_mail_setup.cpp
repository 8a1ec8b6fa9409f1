/*
 * Dispatches set-up and removal to Thunderbird or Evolution, filling empty LinuxMailOptions
 * members with the person's own folders. Thunderbird first needs a profile resolved by ProfileOf,
 * whose failure becomes the returned result. Evolution needs a DesktopSettings: the caller's, or a
 * GSettingsCommand that lives only for the call. The signature page is rendered once as UTF-8 HTML
 * before dispatch.
 */
#include "mailsetup/linux_mail_setup.h"

#include "base/codepage.h"
#include "mailsetup/desktop_settings.h"
#include "mailsetup/evolution_setup.h"
#include "mailsetup/thunderbird_profiles.h"
#include "mailsetup/thunderbird_setup.h"
#include "mailsetup/web_mail_signature.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "text/lang.h"

namespace quelda {

namespace {

namespace fs = std::filesystem;

fs::path HomeOf(const LinuxMailOptions& options) {
  return options.home.empty() ? HomeFolder() : options.home;
}

fs::path EvolutionFolderOf(const LinuxMailOptions& options) {
  return options.evolutionFolder.empty() ? EvolutionConfigFolder() : options.evolutionFolder;
}

// The profile to change, or the message why there is none.
std::optional<fs::path> ProfileOf(const LinuxMailOptions& options, const TextTable& texts,
                                  SetupResult& problem) {
  // A profile given by the caller is used as it is, with no check that it exists.
  if (!options.thunderbirdProfile.empty()) return options.thunderbirdProfile;
  const fs::path home = HomeOf(options);
  if (const auto profile = FindThunderbirdProfile(home)) return profile->folder;
  // profiles.ini names several profiles and none is the default one, or there is none at all.
  for (const fs::path& root : ThunderbirdRootFolders(home)) {
    std::error_code error;
    if (fs::exists(root / "profiles.ini", error)) {
      problem = {SetupOutcome::kError, texts.LookupText(kThunderbirdNoDefaultText)};
      return std::nullopt;
    }
  }
  problem = {SetupOutcome::kError, texts.LookupText(kNoThunderbirdProfileText)};
  return std::nullopt;
}

// Not text-table text, so this message is the same in every language.
SetupResult Unsupported() { return {SetupOutcome::kError, "Not a Linux mail program"}; }

}  // namespace

bool IsLinuxMailProgram(MailProgram program) {
  return program == MailProgram::kThunderbird || program == MailProgram::kEvolution;
}

bool LinuxMailProgramFound(MailProgram program, const LinuxMailOptions& options) {
  std::error_code error;
  // Thunderbird counts as found with a profile or with the program on the path. Evolution counts
  // as found when its "sources" folder is a directory or the program is on the path.
  if (program == MailProgram::kThunderbird)
    return FindThunderbirdProfile(HomeOf(options)).has_value() || ProgramOnPath("thunderbird");
  if (program == MailProgram::kEvolution)
    return fs::is_directory(EvolutionFolderOf(options) / "sources", error) ||
           ProgramOnPath("evolution");
  return false;
}

SetupResult SetUpLinuxMailProgram(MailProgram program, const SignatureSettings& settings,
                                  const SignatureSource& source, const TextTable& texts,
                                  const LinuxMailOptions& options) {
  const std::string html = SignatureHtmlUtf8(settings, source);
  if (program == MailProgram::kThunderbird) {
    SetupResult problem;
    const auto profile = ProfileOf(options, texts, problem);
    if (!profile) return problem;
    return SetUpThunderbird(*profile, html, settings.AddToReplies, texts);
  }
  if (program == MailProgram::kEvolution) {
    GSettingsCommand gsettings;
    // The local gsettings object outlives the call below, which is the only place the reference is
    // used.
    DesktopSettings& desktop = options.desktop != nullptr ? *options.desktop : gsettings;
    return SetUpEvolution(EvolutionFolderOf(options), html,
                          Windows1252ToUtf8(texts.LookupText(kEvolutionSignatureNameText)), desktop,
                          texts);
  }
  return Unsupported();
}

SetupResult RemoveLinuxMailSetup(MailProgram program, const TextTable& texts,
                                 const LinuxMailOptions& options) {
  if (program == MailProgram::kThunderbird) {
    SetupResult problem;
    const auto profile = ProfileOf(options, texts, problem);
    if (!profile) return problem;
    return RemoveThunderbirdSetup(*profile, texts);
  }
  if (program == MailProgram::kEvolution) {
    GSettingsCommand gsettings;
    DesktopSettings& desktop = options.desktop != nullptr ? *options.desktop : gsettings;
    return RemoveEvolutionSetup(EvolutionFolderOf(options), desktop, texts);
  }
  return Unsupported();
}

}  // namespace quelda

#pragma once

#include <filesystem>

#include "mailsetup/setup_result.h"
#include "mailsetup/signature_page.h"
#include "mailsetup/signature_settings.h"

namespace quelda {

class DesktopSettings;
class TextTable;

// Text-table entries of the Linux mail programs: added for Thunderbird and Evolution.
inline constexpr int kThunderbirdNameText = 3500;  // "Thunderbird"
inline constexpr int kEvolutionNameText = 3501;    // "Evolution"
inline constexpr int kRemoveSetupText = 3502;      // the caption of the "Remove" action
inline constexpr int kRemoveSetupHintText = 3503;  // its hint
inline constexpr int kThunderbirdDoneText = 3504;  // the set-up's success messages
inline constexpr int kEvolutionDoneText = 3505;
inline constexpr int kThunderbirdRemovedText = 3506;  // the removal's success messages
inline constexpr int kEvolutionRemovedText = 3507;
inline constexpr int kNoThunderbirdProfileText = 3508;
inline constexpr int kThunderbirdRunningText = 3509;      // followed by a blank and the profile
inline constexpr int kNoThunderbirdAccountText = 3510;    // followed by a blank and the profile
inline constexpr int kThunderbirdWriteFailedText = 3511;  // followed by a blank and the file
inline constexpr int kNoEvolutionAccountText = 3512;
inline constexpr int kEvolutionWriteFailedText = 3513;  // followed by a blank and the file
inline constexpr int kEvolutionComposerNoteText = 3514;
inline constexpr int kNothingToRemoveText = 3515;
inline constexpr int kEvolutionSignatureNameText = 3516;  // "<#0> card"
inline constexpr int kThunderbirdNoDefaultText = 3517;

// Where the set-ups look; empty members take the person's own folders and the real desktop.
struct LinuxMailOptions {
  std::filesystem::path thunderbirdProfile;  // else the profile in use (FindThunderbirdProfile)
  std::filesystem::path home;                // else HomeFolder()
  std::filesystem::path evolutionFolder;     // else EvolutionConfigFolder()
  DesktopSettings* desktop = nullptr;        // else the gsettings command
};

// Thunderbird and Evolution.
bool IsLinuxMailProgram(MailProgram program);

// Whether the program is there to set up: Thunderbird with a profile or installed, Evolution
// with its folder or installed. For the e-mail program page.
bool LinuxMailProgramFound(MailProgram program, const LinuxMailOptions& options = {});

// Sets up Thunderbird or Evolution with the signature page of `settings` and `source` (as UTF-8),
// adding it to replies and forwards when settings.AddToReplies. The result's message is text-table
// text (Windows-1252): the success message, or what went wrong.
SetupResult SetUpLinuxMailProgram(MailProgram program, const SignatureSettings& settings,
                                  const SignatureSource& source, const TextTable& texts,
                                  const LinuxMailOptions& options = {});

// The "Remove" action: puts back what the set-up replaced.
SetupResult RemoveLinuxMailSetup(MailProgram program, const TextTable& texts,
                                 const LinuxMailOptions& options = {});

}  // namespace quelda

#pragma once

#include <string>
#include <vector>

#include "controllers/panel_kind.h"

namespace quelda {

class TextTable;

// Which window of the program a help page shows beside its text; the picture is taken from the
// running program when the page is shown, so it always matches what the person sees.
enum class HelpPicture {
  kNone,
  kMainWindow,        // the whole main window
  kCard,              // the card area of page one
  kNamePage,          // the information page of the person's name
  kBusinessPage,      // the information page of the company and its address
  kPhonePage,         // the information page of the business phone numbers
  kAccountStep,       // page two with its steps and the account page
  kDeployStep,        // page two with the deployed card page
  kEmailProgramStep,  // page two with the e-mail program page
  kPrintWindow,       // the print window
};

// One page of a stepping help window, its texts looked up in the text table.
struct HelpPage {
  std::string title;
  std::string text;  // paragraphs separated by line feeds
  HelpPicture picture = HelpPicture::kNone;
  std::string caption;  // one line under the picture saying which window it is
};

// The line under a picture that names the window it shows; empty for kNone.
std::string PictureCaption(HelpPicture picture, const TextTable& texts);

// The pages that the stepping help windows go through (graphics help, introduction and the
// tutorials); empty for any other kind.
std::vector<HelpPage> BuildHelpPages(PanelKind kind, const TextTable& texts);

// Whether a kind is one of the tutorials, which step with "Previous" / "Next" / "End the tour".
bool IsTutorial(PanelKind kind);

// The program's version, from the build (the project version of the build files).
std::string ProgramVersion();

// The text of the About window: the program's name and version, what it does, and the licences
// of the libraries built into it.
std::string AboutText(const TextTable& texts);

}  // namespace quelda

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
  kMainWindow,  // the whole main window
  kCard,        // the card area of page one
};

// One page of a stepping help window, its texts looked up in the text table.
struct HelpPage {
  std::string title;
  std::string text;  // paragraphs separated by line feeds
  HelpPicture picture = HelpPicture::kNone;
};

// The pages that the stepping help windows go through (graphics help, introduction and the
// tutorials); empty for any other kind.
std::vector<HelpPage> BuildHelpPages(PanelKind kind, const TextTable& texts);

// Whether a kind is one of the tutorials, which step with "Previous" / "Next" / "End the tour".
bool IsTutorial(PanelKind kind);

// The program's version, from the build.
std::string ProgramVersion();

// The text of the About window: the program's name and version, what it does, and the licences
// of the libraries built into it.
std::string AboutText(const TextTable& texts);

}  // namespace quelda

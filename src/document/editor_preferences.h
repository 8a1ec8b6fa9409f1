#pragma once

#include <string>
#include <vector>

#include "document/font.h"
#include "document/window_colours.h"

namespace quelda {

// Where the walk through the program stands.
struct PageNavigation {
  int section = 1;      // 1 My Name, 2 Business, 3 Personal, 4 Miscellaneous
  int businessTab = 1;  // 1 to 4
  int personalTab = 1;  // 1 to 4
  int page = 1;         // 1 to 9 information pages, 10 to 14 the steps of page two
};

// The steps of page two, as page numbers of the walk.
inline constexpr int kAccountPage = 10;
inline constexpr int kDeployPage = 11;
inline constexpr int kEmailProgramPage = 12;
inline constexpr int kModificationPage = 13;
inline constexpr int kFinishedPage = 14;

// How the person has set up the editor: values that belong to neither the card nor the account,
// read from the settings at start and kept until the program exits. New and Open leave them alone.
struct EditorPreferences {
  EditorPreferences() { interfaceFont.SetSize(10); }

  // The canvas's snap grid, in pixels; 1 is no grid.
  int snapSpacing = 1;
  PageNavigation navigation;
  WindowColours windowColours;
  Font interfaceFont;
  // The folders the file dialogs start in.
  std::string pictureFolder = "\\My Documents\\My Pictures\\";
  std::string documentFolder = "\\My Documents\\";
  std::string templateFolder = "\\My Documents\\";
  // The colour dialog's custom colours, as lines "colorA=value" (A to P).
  std::vector<std::string> customColours;
};

}  // namespace quelda

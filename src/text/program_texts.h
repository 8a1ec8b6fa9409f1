#pragma once

namespace quelda {

class TextTable;

// The program runs as the short-title edition, whose name is this.
inline constexpr const char* kShortTitleName = "Zindral";

// Fills the table with the built-in texts as the program shows them: the edition's name in text 0.
void LoadProgramTexts(TextTable& texts);

}  // namespace quelda

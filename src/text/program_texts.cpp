/*
 * Loads the built-in texts, then puts the edition's name into text 0.
 */
#include "text/program_texts.h"

#include "text/lang.h"

namespace quelda {

void LoadProgramTexts(TextTable& texts) {
  texts.LoadBuiltInTexts();
  texts.ReplaceText(0, kShortTitleName);
}

}  // namespace quelda

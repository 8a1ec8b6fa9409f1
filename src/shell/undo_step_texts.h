#pragma once

#include <string>
#include <string_view>

namespace quelda {

class TextTable;

inline constexpr int kTextUndo = 3610;
inline constexpr int kTextRedo = 3611;

// The text id of an undo step's name. The document controller names its steps in English
// ("Move", "Insert Picture"); the Edit menu shows the text table's text for that name. 0 for a
// name the table has no text for.
int UndoStepTextId(std::string_view stepName);

// The caption of Undo (kTextUndo) or Redo (kTextRedo): the command's text, followed by the step's
// text when there is a step to take back or do again ("Undo Move"). A step name without a text is
// shown as it is.
std::string UndoCaption(const TextTable& texts, int commandTextId, bool available,
                        std::string_view stepName);

}  // namespace quelda

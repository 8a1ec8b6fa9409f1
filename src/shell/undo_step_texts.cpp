/*
 * Turns the English undo step names used by the document controller into text-table captions for
 * the Undo and Redo commands. UndoCaption looks up the command's text and adds the step's text
 * when the command is available and the step has a name.
 */
#include "shell/undo_step_texts.h"

#include "text/lang.h"

namespace quelda {

namespace {

struct StepText {
  std::string_view name;
  int textId;
};

// Every name the document controller and the editor give an undo step, with its text.
constexpr StepText kStepTexts[] = {
    {"Insert", 3613},
    {"Change", 3614},
    {"Erase", 3615},
    {"Order", 3616},
    {"Card Size", 3617},
    {"Card Position", 3618},
    {"Background", 3619},
    {"Background Color", 3620},
    {"Typing", 3621},
    {"Move", 3622},
    {"Font", 3623},
    {"Default Font", 3624},
    {"Lock text", 3625},
    {"Deploy Options", 3626},
    {"Highlight Color", 3627},
    {"Bring To Front", 3628},
    {"Send To Back", 3629},
    {"Template", 3630},
    {"Insert Picture", 3631},
    {"Insert Background", 3632},
    {"Scale Picture", 3633},
    {"Transparent Text Lines", 3634},
    {"Solid / Transparent", 3635},
    {"Tag Show / Hide", 3636},
    {"Erase Picture", 3637},
    {"Clear Background", 3638},
};

}  // namespace

// Linear, exact and case-sensitive search; "move" finds nothing and gives 0.
int UndoStepTextId(std::string_view stepName) {
  for (const StepText& step : kStepTexts)
    if (step.name == stepName) return step.textId;
  return 0;
}

std::string UndoCaption(const TextTable& texts, int commandTextId, bool available,
                        std::string_view stepName) {
  std::string caption = texts.LookupText(commandTextId);
  if (!available || stepName.empty()) return caption;
  const int stepText = UndoStepTextId(stepName);
  // For example, Undo with step "Move" appends text 3622. An unknown step "Rotate" is appended as
  // "Rotate".
  return caption + " " + (stepText ? texts.LookupText(stepText) : std::string(stepName));
}

}  // namespace quelda

#include "shell/undo_step_texts.h"

#include <gtest/gtest.h>

#include <set>

#include "support/reworded_texts.h"
#include "text/lang.h"

namespace quelda {
namespace {

TextTable BuiltIn() {
  TextTable texts;
  texts.LoadBuiltInTexts();
  return texts;
}

// Every step name the program gives has a text, and the shipped table words it as the name, so
// the English menu reads as before.
TEST(UndoStepTexts, EveryStepNameHasItsOwnEnglishText) {
  const TextTable texts = BuiltIn();
  const char* const names[] = {
      "Insert",
      "Change",
      "Erase",
      "Order",
      "Card Size",
      "Card Position",
      "Background",
      "Background Color",
      "Typing",
      "Move",
      "Font",
      "Default Font",
      "Lock text",
      "Deploy Options",
      "Highlight Color",
      "Bring To Front",
      "Send To Back",
      "Template",
      "Insert Picture",
      "Insert Background",
      "Scale Picture",
      "Transparent Text Lines",
      "Solid / Transparent",
      "Tag Show / Hide",
      "Erase Picture",
      "Clear Background",
  };
  std::set<int> ids;
  for (const char* name : names) {
    const int id = UndoStepTextId(name);
    ASSERT_NE(id, 0) << name;
    EXPECT_TRUE(ids.insert(id).second) << name << " shares its text";
    EXPECT_EQ(texts.LookupText(id), name);
    EXPECT_EQ(UndoCaption(texts, kTextUndo, true, name), std::string("Undo ") + name);
  }
}

TEST(UndoStepTexts, CaptionsFollowTheTableAndTheStep) {
  TextTable texts = BuiltIn();
  RewordTexts(texts, {{kTextRedo, "Refaire"}, {UndoStepTextId("Move"), "Deplacer"}});
  const struct {
    int command;
    bool available;
    const char* step;
    const char* caption;
  } cases[] = {
      {kTextRedo, true, "Move", "Refaire Deplacer"},
      {kTextRedo, false, "Move", "Refaire"},  // nothing to redo: no step named
      {kTextRedo, true, "", "Refaire"},
      {kTextUndo, true, "Something New", "Undo Something New"},  // no text: the name itself
      {kTextUndo, true, "move", "Undo move"},                    // names are matched exactly
  };
  for (const auto& c : cases)
    EXPECT_EQ(UndoCaption(texts, c.command, c.available, c.step), c.caption) << c.caption;
}

}  // namespace
}  // namespace quelda

// Every tool button names its own tool, in its tool tip and in the hint it shows under the
// pointer.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "editor/canvas/canvas_tools.h"
#include "editor/canvas/hint_texts.h"
#include "text/lang.h"
#include "text/program_texts.h"

namespace quelda {
namespace {

TEST(ToolTexts, EachButtonNamesItsToolInTheTipAndTheHint) {
  TextTable texts;
  LoadProgramTexts(texts);
  // The tools from left to right, as the tool bar shows them.
  const std::array<const char*, 12> names = {"Move",
                                             "Font",
                                             "Repaint",
                                             "Solid / Transparent",
                                             "Bring To Front",
                                             "Send To Back",
                                             "Lock text / Erase Picture",
                                             "Insert Picture",
                                             "Background Color",
                                             "Tag Show / Hide",
                                             "Size",
                                             "Position"};
  ASSERT_EQ(kToolButtons.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const ToolButtonLook& button = kToolButtons[i];
    EXPECT_EQ(texts.LookupText(button.textId), names[i]) << "button " << i;
    const std::vector<int> hint = HintTextIds(button.code);
    ASSERT_FALSE(hint.empty()) << names[i];
    EXPECT_NE(texts.LookupText(hint[0]).find(names[i]), std::string::npos)
        << names[i] << ": " << texts.LookupText(hint[0]);
  }
}

}  // namespace
}  // namespace quelda

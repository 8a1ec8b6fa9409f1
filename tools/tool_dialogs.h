#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/common_dialogs.h"

namespace quelda {

// The dialogs of a tool without windows: there is nobody to ask, so every question gets the one
// answer the command line gave, every other dialog is cancelled, and the messages are kept for
// the tool to print.
class ToolDialogs final : public CommonDialogs {
 public:
  explicit ToolDialogs(DialogAnswer answerToQuestions) : answer_(answerToQuestions) {}

  DialogAnswer Message(const MessageRequest& request) override;
  std::optional<FileDialogResult> ChooseFile(const FileDialogRequest&) override { return {}; }
  std::optional<Font> ChooseFont(const Font&) override { return {}; }
  std::optional<ColorRef> ChooseColour(ColourRequest&) override { return {}; }
  std::optional<int> ChoosePrint(int) override { return {}; }
  std::optional<std::string> InputBox(const InputRequest&) override { return {}; }

  // The messages shown, in order.
  std::vector<MessageRequest> messages;

 private:
  DialogAnswer answer_;
};

}  // namespace quelda

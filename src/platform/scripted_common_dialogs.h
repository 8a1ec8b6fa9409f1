#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/common_dialogs.h"

namespace quelda {

// Common dialogs that answer from queues and record what was asked, for tests. An answer that
// was not queued is the cancel of that dialog. Plain C++, for the request engine's tests;
// ScriptedDialogs adds the print dialog for the windows' tests.
class ScriptedCommonDialogs : public virtual CommonDialogs {
 public:
  void QueueMessageAnswer(DialogAnswer answer) { messageAnswers_.push_back(answer); }
  // A chosen file (host path), or nothing to cancel the dialog.
  void QueueFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
  void QueueFont(std::optional<Font> font) { fonts_.push_back(std::move(font)); }
  void QueueColour(std::optional<ColorRef> colour) { colours_.push_back(colour); }
  void QueuePrint(std::optional<int> copies) { copies_.push_back(copies); }
  void QueueInput(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }

  DialogAnswer Message(const MessageRequest& request) override;
  std::optional<FileDialogResult> ChooseFile(const FileDialogRequest& request) override;
  std::optional<Font> ChooseFont(const Font& initial) override;
  std::optional<ColorRef> ChooseColour(ColourRequest& request) override;
  std::optional<int> ChoosePrint(int copies) override;
  std::optional<std::string> InputBox(const InputRequest& request) override;

  // What was asked, in order.
  std::vector<MessageRequest> messages;
  std::vector<FileDialogRequest> fileRequests;
  std::vector<ColourRequest> colourRequests;
  std::vector<InputRequest> inputRequests;

  // True when every queued answer was used.
  bool AllAnswersUsed() const;

 protected:
  template <typename T>
  static std::optional<T> Take(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) return std::nullopt;
    std::optional<T> answer = std::move(queue.front());
    queue.pop_front();
    return answer;
  }

 private:
  std::deque<DialogAnswer> messageAnswers_;
  std::deque<std::optional<std::string>> files_;
  std::deque<std::optional<Font>> fonts_;
  std::deque<std::optional<ColorRef>> colours_;
  std::deque<std::optional<int>> copies_;
  std::deque<std::optional<std::string>> inputs_;
};

}  // namespace quelda

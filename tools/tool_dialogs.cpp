/*
 * Keeps each message request, in order, and answers with the constructor's answer.
 */
#include "tool_dialogs.h"

namespace quelda {

DialogAnswer ToolDialogs::Message(const MessageRequest& request) {
  messages.push_back(request);
  return answer_;
}

}  // namespace quelda

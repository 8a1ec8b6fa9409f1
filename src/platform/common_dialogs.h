#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/font.h"
#include "imaging/bitmap.h"

namespace quelda {

// The common dialogs behind one interface: the Qt implementation asks a person, the scripted one
// answers from a queue so that tests drive every command headless. Plain C++, so that the
// request engine and the command-line tool need no widgets; the print dialog, which sets up a Qt
// printer, is added by Dialogs (platform/dialogs.h). Texts (captions, prompts,
// messages, filter names) are Windows-1252 bytes as the text table holds them; file paths are
// host paths.

enum class MessageKind { kError, kWarning, kInformation, kQuestion };

// The button sets the program's message boxes use.
enum class MessageButtons { kOk, kOkCancel, kCancel, kYesNo, kYesCancel, kYesNoCancel };

enum class DialogAnswer { kOk, kCancel, kYes, kNo };

struct MessageRequest {
  MessageKind kind = MessageKind::kInformation;
  MessageButtons buttons = MessageButtons::kOk;
  std::string text;
  std::string caption;
};

// Options of the open and save dialogs.
struct FileDialogOptions {
  bool overwritePrompt = false;
  bool hideReadOnly = false;
  bool pathMustExist = false;
  bool fileMustExist = false;
  bool resizable = true;
  bool operator==(const FileDialogOptions&) const = default;
};

struct FileDialogRequest {
  enum class Mode { kOpen, kSave };
  Mode mode = Mode::kOpen;
  std::string title;             // empty: the dialog's own title
  std::string filter;            // "Name|*.x|Other|*.y;*.z"
  int filterIndex = 1;           // 1-based, as the filter lists the pairs
  std::string defaultExtension;  // without the dot
  std::string initialFolder;     // host path; empty: the dialog's own choice
  std::string fileName;          // proposed name
  FileDialogOptions options;
};

struct FileDialogResult {
  std::string path;  // host path of the chosen file
  int filterIndex = 1;
};

struct ColourRequest {
  ColorRef initial = 0;
  // The sixteen custom colours as lines "colorA=hex" .. "colorP=hex"; the dialog may change them.
  std::vector<std::string> customColours;
};

struct InputRequest {
  std::string caption;
  std::string prompt;
  std::string value;
};

// A filter "Name|*.x|Other|*.y" as (name, patterns) pairs; a name without patterns is dropped.
std::vector<std::pair<std::string, std::string>> ParseFileFilter(const std::string& filter);

// The default extension appended to a chosen name that has none, as the desktop's save dialog does.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

class CommonDialogs {
 public:
  virtual ~CommonDialogs() = default;
  virtual DialogAnswer Message(const MessageRequest& request) = 0;
  virtual std::optional<FileDialogResult> ChooseFile(const FileDialogRequest& request) = 0;
  virtual std::optional<Font> ChooseFont(const Font& initial) = 0;
  // The chosen colour; request.customColours is updated with the dialog's custom colours.
  virtual std::optional<ColorRef> ChooseColour(ColourRequest& request) = 0;
  // The number of copies, or nothing when cancelled.
  virtual std::optional<int> ChoosePrint(int copies) = 0;
  // The text typed, or nothing when cancelled.
  virtual std::optional<std::string> InputBox(const InputRequest& request) = 0;

  // Shorthands for the message boxes the program shows.
  void Error(const std::string& text) {
    Message({MessageKind::kError, MessageButtons::kCancel, text, {}});
  }
  DialogAnswer Ask(MessageKind kind, MessageButtons buttons, const std::string& text) {
    return Message({kind, buttons, text, {}});
  }
};

}  // namespace quelda

#pragma once

#include "platform/dialogs.h"

class QWidget;

namespace quelda {

// The dialogs a person answers: message boxes, file, font, colour, print and input dialogs of Qt.
class QtDialogs final : public Dialogs {
 public:
  // Dialogs open centred on the parent when one is given.
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  DialogAnswer Message(const MessageRequest& request) override;
  std::optional<FileDialogResult> ChooseFile(const FileDialogRequest& request) override;
  std::optional<Font> ChooseFont(const Font& initial) override;
  std::optional<ColorRef> ChooseColour(ColourRequest& request) override;
  std::optional<int> ChoosePrint(int copies) override;
  bool ChoosePrinter(QPrinter& printer) override;
  std::optional<std::string> InputBox(const InputRequest& request) override;
  QWidget* SetOwner(QWidget* owner) override;

 private:
  // The owner while one is set, else the main window.
  QWidget* Parent() const { return owner_ ? owner_ : parent_; }

  QWidget* parent_;
  QWidget* owner_ = nullptr;
};

}  // namespace quelda

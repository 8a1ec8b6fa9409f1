#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPlainTextEdit;

namespace quelda {

class PanelButton;
class TextTable;
class WindowColours;

// The hint panel of the card pane: the caption "Hint", the text of the current hint
// code, and a strip with the close-hints picture and the Help and Tutorial buttons.
class CanvasHintPanel final : public QWidget {
 public:
  static constexpr int kHeight = 118;

  CanvasHintPanel(const WindowColours& colours, const TextTable& texts, int textSize,
                  QWidget* parent = nullptr);

  // 0 does nothing, a negative code shows the current text again, another code becomes current.
  void ShowHintText(int code);
  int Code() const { return code_; }
  QString Text() const;

  std::function<void()> onCloseHints;
  std::function<void()> onHelp;
  std::function<void()> onTutorial;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  const TextTable& texts_;
  int code_ = 0;
  QLabel* caption_;
  QPlainTextEdit* text_;
  PanelButton* close_;
  PanelButton* help_;
  PanelButton* tutorial_;
};

}  // namespace quelda

#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "editor/picture/insert_panel_state.h"
#include "panels/hosted_panel.h"
#include "panels/panel_button.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;

namespace quelda {

class ColourStrip;
class DocumentAccess;
class InterfaceContext;
class PageSwitcher;

// The insert-picture panel (kinds 60, 61 and 77): a preview of the picture at the chosen scale,
// the choice between a movable picture and the card background, between clipping a large picture
// and enlarging the card, the scale and resize method, and a hint column. Insert puts the picture
// on the card as one undoable edit. While it is open the main window waits for it.
class InsertPicturePanel final : public HostedPanel {
 public:
  InsertPicturePanel(DocumentAccess& document, InterfaceContext& ui, PageSwitcher& pages,
                     std::function<void()> close, QWidget* parent = nullptr);
  ~InsertPicturePanel() override;

  void InitialisePanel(PanelKind kind) override;
  void CleanUp() override;
  // Its designed size, which is also the least it takes.
  QSize sizeHint() const override;

  // The buttons and controls, as a person's clicks reach them.
  void InsertClick();
  void CancelClick();
  void PictureCheckClick(bool checked);
  void BackgroundCheckClick(bool checked);
  void ClipCheckClick(bool checked);
  void AdjustCheckClick(bool checked);
  void UpArrowClick();
  void DownArrowClick();
  void PercentageEdited(const QString& text);
  void PercentageEnter();
  void PercentageEscape();
  void MethodChosen(int method);
  // The pointer arrived over a part of the panel with this hint code.
  void HoverHint(int code);

  const InsertPanelState& State() const { return state_; }
  QImage PreviewImage() const;
  QString HintShown() const;
  QString PercentageText() const;
  bool ClipGroupShown() const;
  // The object made by the last Insert (0 when none).
  std::int32_t InsertedId() const { return insertedId_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildWidgets();
  QWidget* BuildScaleArea(QWidget* parent);
  void LayoutButtons();
  // The splitter above the bottom strip, both as wide as the panel; the buttons centred.
  void PlaceParts();
  void ShowState();
  void Preview();
  void ResampleTo(std::optional<int> percent);
  void WatchHint(QWidget& control, int code);

  DocumentAccess& document_;
  InterfaceContext& ui_;
  PageSwitcher& pages_;
  std::function<void()> close_;
  InsertPanelState state_;
  bool guard_ = false;
  std::int32_t insertedId_ = 0;
  std::map<QObject*, int> hintOf_;

  QSplitter* splitter_ = nullptr;
  QLabel* preview_ = nullptr;
  QWidget* options_ = nullptr;
  QLabel* hint_ = nullptr;
  ColourStrip* scaleArea_ = nullptr;
  QLineEdit* percentage_ = nullptr;
  PanelButton* up_ = nullptr;
  PanelButton* down_ = nullptr;
  QComboBox* methods_ = nullptr;
  QCheckBox* asPicture_ = nullptr;
  QCheckBox* asBackground_ = nullptr;
  QWidget* clipGroup_ = nullptr;
  QCheckBox* clip_ = nullptr;
  QCheckBox* adjust_ = nullptr;
  ColourStrip* bottomStrip_ = nullptr;
  PanelButton* insert_ = nullptr;
  PanelButton* cancel_ = nullptr;
  ButtonLooks looks_;
  int buttonWidth_ = 0;
  int buttonHeight_ = 0;
};

// After a background went in: when text lines are drawn with opaque boxes, asks whether to make
// them transparent, and does so as one undoable step on Yes.
void OfferTransparentTextLines(DocumentAccess& document, InterfaceContext& ui);

}  // namespace quelda

#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <cstdint>

#include "controllers/document_change.h"
#include "editor/style/font_name_list.h"
#include "editor/style/line_style.h"
#include "editor/style/picture_bar_state.h"
#include "editor/style/picture_rescaling.h"
#include "editor/style/style_bar.h"
#include "editor/style/style_editor.h"
#include "panels/colour_combo.h"
#include "panels/colour_list.h"
#include "panels/panel_button.h"

namespace quelda {

// The style bar and the picture bar in one row. The widgets only translate events: choices go
// to the handlers below (which tests call directly or reach through the widgets), the decisions
// live in ColourList, FontNameList, PictureBarState, StyleEditor and the picture rescaling.
class StyleBarWidget final : public StyleBar, private DocumentListener {
 public:
  // Hint codes of the canvas's hint panel.
  static constexpr int kPercentHint = 105;
  static constexpr int kUpHint = 114;
  static constexpr int kDownHint = 115;
  static constexpr int kPictureBarHint = 130;
  static constexpr int kCopyHint = 3241;

  StyleBarWidget(DocumentAccess& document, InterfaceContext& ui, StyleBarHost& host,
                 QWidget* parent);
  ~StyleBarWidget() override;

  void ShowStyleOf(const CardObject* object) override;
  void ClearStyleBar() override;
  void ShowPictureBar(std::int32_t pictureId) override;
  void HidePictureBar() override;
  void SetDefaultStyleFromCurrent() override;
  bool HasCurrentStyle() const override { return styleShown_; }

  // A person's choices.
  void FontNameChosen(int item);
  void FontSizeChosen(int item);
  void ColourChosen(int item);
  void StyleChosen(int item);
  void MethodChosen(int item);
  void PercentEdited(const QString& text);
  void UpArrowClicked();
  void DownArrowClicked();
  void EnterPressed();
  void EscapePressed();
  void CopyClicked();

  // The parts, for the canvas's layout and for tests.
  QComboBox& FontNames() { return *fontNames_; }
  QComboBox& FontSizes() { return *fontSizes_; }
  QComboBox& Colours() { return *colours_; }
  QComboBox& Styles() { return *styles_; }
  QLineEdit& PercentBox() { return *percentBox_; }
  PanelButton& UpArrow() { return *upArrow_; }
  PanelButton& DownArrow() { return *downArrow_; }
  QComboBox& Methods() { return *methods_; }
  PanelButton& CopyButton() { return *copyButton_; }
  const PictureBarState& PictureBar() const { return pictureBar_; }
  const ColourList& ColourEntries() const { return colourList_; }
  const CurrentStyle& Current() const { return current_; }
  bool PictureBarShown() const { return pictureId_ != 0; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DocumentChanged(const DocumentChange& change) override;
  void BuildStyleLists();
  void BuildPictureBar();
  void PlaceControls();
  void SetStyleListsEnabled(bool enabled);
  void ShowFontName(const std::string& name);
  void ShowColour(ColorRef colour);
  // The selected text line, after deselecting a selected picture; null when there is none.
  std::int32_t SelectedLineForStyle();
  void ChangeSelectedLine(const std::function<void(Font&)>& change);
  void Resample(int percent);
  void MarkModified();
  void ShowPictureBarState();

  DocumentAccess& document_;
  InterfaceContext& ui_;
  StyleBarHost& host_;
  StyleEditor editor_;
  FontNameList fontNameList_;
  ColourList colourList_;
  CurrentStyle current_;
  bool styleShown_ = false;
  int colourItem_ = -1;

  PictureBarState pictureBar_;
  PictureOrigin origin_;
  std::int32_t pictureId_ = 0;
  int method_ = 0;
  ButtonLooks looks_;

  QComboBox* fontNames_;
  QComboBox* fontSizes_;
  ColourCombo* colours_;
  QComboBox* styles_;
  QLineEdit* percentBox_;
  PanelButton* upArrow_;
  PanelButton* downArrow_;
  QComboBox* methods_;
  PanelButton* copyButton_;
};

}  // namespace quelda

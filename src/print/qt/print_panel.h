#pragma once

#include <array>
#include <functional>

#include "panels/hosted_panel.h"
#include "panels/panel_button.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace quelda {

class ColourStrip;
class HintPane;
class DocumentAccess;
class InterfaceContext;
struct PrintSettings;

// The print settings window (panel kind 64): what to print, the unit, a common sheet to start
// from and the ten values of the sheet, with a help pane that explains the control under the
// pointer. Every change goes into the print settings at once; a typed value that cannot be
// a value of its field is replaced by the field's last accepted text. Print hands over to the
// print run; Save as PDF writes the sheet to a file without a printer.
class PrintPanel final : public HostedPanel {
 public:
  struct Actions {
    // Hides the window and starts the print run.
    std::function<void()> print;
    std::function<void()> close;
  };

  PrintPanel(DocumentAccess& document, InterfaceContext& ui, PrintSettings& settings,
             Actions actions, QWidget* parent = nullptr);

  // Fills the controls from the print settings.
  void InitialisePanel(PanelKind kind) override;
  // Asks for a file name and writes the sheet there; a failure is reported.
  void SaveAsPdf();

  QCheckBox& OutlinesBox() { return *outlines_; }
  QCheckBox& GraphicsBox() { return *graphics_; }
  QCheckBox& CropMarksBox() { return *cropMarks_; }
  QCheckBox& SingleCardBox() { return *singleCard_; }
  QCheckBox& TextBox() { return *text_; }
  QRadioButton& InchesButton() { return *inches_; }
  QRadioButton& MillimetresButton() { return *millimetres_; }
  QComboBox& LayoutList() { return *layouts_; }
  QLineEdit& Field(int slot) { return *fields_[static_cast<std::size_t>(slot)]; }
  HintPane& Help() { return *help_; }
  PanelButton& PrintButton() { return *print_; }
  PanelButton& SavePdfButton() { return *savePdf_; }
  PanelButton& CancelButton() { return *cancel_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void BuildWidgets();
  void LayoutWidgets();
  void FieldEdited(int slot);
  void UnitsChosen(bool millimetres);
  void LayoutChosen(int index);
  // The ten fields and the layout list from the set in use, without reacting to it.
  void ShowSet();
  QString HelpText(int textId) const;

  DocumentAccess& document_;
  InterfaceContext& ui_;
  PrintSettings& settings_;
  Actions actions_;
  bool guard_ = false;

  QCheckBox* outlines_ = nullptr;
  QCheckBox* graphics_ = nullptr;
  QCheckBox* cropMarks_ = nullptr;
  QCheckBox* singleCard_ = nullptr;
  QCheckBox* text_ = nullptr;
  QRadioButton* inches_ = nullptr;
  QRadioButton* millimetres_ = nullptr;
  QComboBox* layouts_ = nullptr;
  std::array<QLabel*, 10> labels_{};
  std::array<QLineEdit*, 10> fields_{};
  HintPane* help_ = nullptr;
  ColourStrip* strip_ = nullptr;
  PanelButton* print_ = nullptr;
  PanelButton* savePdf_ = nullptr;
  PanelButton* cancel_ = nullptr;
  ButtonLooks looks_;
};

}  // namespace quelda

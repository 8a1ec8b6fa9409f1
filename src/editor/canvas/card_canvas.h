#pragma once

#include <QWidget>
#include <memory>

#include "controllers/document_change.h"
#include "editor/canvas/canvas_editor.h"
#include "editor/style/style_bar.h"

class QScrollArea;

namespace quelda {

class CardView;
class CanvasToolBar;
class CanvasHintPanel;
class MainWindowServices;
class PanelHost;
class AccountContext;

// What the canvas uses of the main window: the editor's services, and the pop-up windows (the
// help of its tools, the insert-picture panel) and the deploy progress (a changed card is to be
// deployed again).
struct CardCanvasServices {
  DocumentAccess& document;
  InterfaceContext& ui;
  PageSwitcher& pages;
  PanelHost& panels;
  StatusDisplay& status;
  AccountContext& account;
};

// The card canvas: the right half of page one (the left half at level 2). Top to bottom: the
// tool bar with the twelve tools, the slot of the style bar and the card pane
// with the card image and the hint panel. Every edit goes through
// the document controller; the canvas follows the document as a listener and redraws only what a
// change names.
class CardCanvas final : public QWidget, private CanvasEditorView, private StyleBarHost {
  // FindCanvas casts the frame that page one holds to the canvas.
  Q_OBJECT

 public:
  static constexpr int kToolBarHeight = 39;
  static constexpr int kStyleBarHeight = 39;
  // Card pixels per inch: card fonts are measured at this resolution whatever the screen's.
  static constexpr int kCardResolution = 96;

  explicit CardCanvas(CardCanvasServices services, QWidget* parent = nullptr);
  ~CardCanvas() override;

  // The selected card object, 0 when none.
  int SelectedId() const override;
  // Selects an object (0 deselects); the old and the new selection are redrawn.
  void SelectCardObject(int id);
  // Draws the whole card again from the document.
  void RepaintCard();
  // Draws one object again in its layer, with whatever it overlaps.
  void RedrawObject(int id);
  // Takes one object out of the picture (the objects around it stay).
  void EraseObject(int id);
  // Marks the document modified, redraws the object and optionally brings the style bar up to
  // date; the bar shows the selected object, so the caller selects the object first.
  void RefreshObject(int id, bool updateStyleBar);
  // 0 does nothing, a negative code shows the current hint again, another code becomes current.
  void ShowHintText(int code) override;
  int HintCode() const;
  // Shows the hint panel when it lies below the card and hints are on.
  void UpdateHintPanel();
  int ScreenResolution() const { return kCardResolution; }
  // Where the style bar goes (39 pixels high, between the tool bar and the card pane).
  QWidget* StyleBarSlot() const { return styleBarSlot_; }
  // Wide enough for the tool bar and the card, so that page one's splitter leaves room for both.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Stores the card, deselects, repaints and renders the upload image; called once before the
  // frame goes (the destructor calls it when nobody did).
  void DisposeCanvas();

  // For the tool bar, the shell and tests.
  CanvasEditor& Editor() { return *editor_; }
  CardView& View() { return *view_; }
  CanvasToolBar& ToolBar() { return *toolBar_; }
  CanvasHintPanel& HintPanel() { return *hintPanel_; }
  // The style bar once it is built, else null.
  StyleBar* CurrentStyleBar() const { return styleBar_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // The pointer over the card pane or the hint panel lowers the tool buttons.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // CanvasEditorView.
  void CardAreaChanged(const Rect& area) override;
  void PaneChanged() override;
  void ShowHint(int code) override;
  void ShowStyleOf(std::int32_t id) override;
  void ModeChanged(int mode) override;
  void SetHintPanelHidden(bool hidden) override;
  void ImportPicture() override;
  // StyleBarHost.
  void DeselectCardObject() override;
  void OpenPictureCopy(const Bitmap& picture, const std::string& fileName) override;
  void EnableCurrentStyleCommand(bool enabled) override;

  void BuildCanvas();
  void PlaceHintPanel();
  void StoreCardPlacement();

  CardCanvasServices services_;
  std::unique_ptr<CanvasEditor> editor_;
  CanvasToolBar* toolBar_ = nullptr;
  QWidget* styleBarSlot_ = nullptr;
  QWidget* cardPane_ = nullptr;
  QScrollArea* scroller_ = nullptr;
  CardView* view_ = nullptr;
  CanvasHintPanel* hintPanel_ = nullptr;
  StyleBar* styleBar_ = nullptr;
  bool hintPanelHidden_ = false;
  bool disposed_ = false;
};

// The canvas builder of page one.
QWidget* BuildCanvas(MainWindowServices& services, QWidget* parent);

// The canvas of page one while it is shown, else null; how other frames reach it.
CardCanvas* FindCanvas(PageSwitcher& pages);

}  // namespace quelda

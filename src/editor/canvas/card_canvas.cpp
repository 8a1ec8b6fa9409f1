/*
 * The card canvas widget builds the tool bar, the style bar slot and a scrolled card pane with a
 * floating hint panel. It owns a CanvasEditor and forwards tool clicks, selection and redraw
 * requests to it. The editor reports back through the private CanvasEditorView overrides (changed
 * card areas, mode changes, hints), which this widget passes on to the view, the tool bar and the
 * hint panel. The card's placement is written back to the document when the canvas is built, when
 * the pane changes and when it is disposed; DisposeCanvas acts at most once, guarded by disposed_.
 */
#include "editor/canvas/card_canvas.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "codecs/gif_encoder.h"
#include "controllers/document_controller.h"
#include "document/card_document.h"
#include "document/card_renderer.h"
#include "editor/canvas/canvas_hint_panel.h"
#include "editor/canvas/canvas_tool_bar.h"
#include "editor/canvas/canvas_tools.h"
#include "editor/canvas/card_view.h"
#include "editor/picture/picture_import.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"

namespace quelda {

namespace {

constexpr int kStyleBarColour = colour_slot::kToolBar;
constexpr int kPaneColour = colour_slot::kPane;
constexpr int kHintPanelMargin = 8;
// The hint shown when the canvas is built: how to move objects.
constexpr int kFirstHint = canvas_tool::kMove;
// Help: the banner help while page one holds a banner, else the graphics help; the tutorial.
constexpr PanelKind kGraphicsHelpPanel = PanelKind::kGraphicsMenu;
constexpr PanelKind kBannerHelpPanel = PanelKind::kBannerHelp;
constexpr PanelKind kTutorialPanel = PanelKind::kTutorialDesign;

}  // namespace

// The editor is made before BuildCanvas because the tool bar's lambdas and the CardView
// constructor both use *editor_; the editor is handed this widget as its view.
CardCanvas::CardCanvas(CardCanvasServices services, QWidget* parent)
    : QWidget(parent), services_(services) {
  editor_ = std::make_unique<CanvasEditor>(
      CanvasEditorServices{services.document, services.ui, services.pages, services.status},
      static_cast<CanvasEditorView&>(*this));
  BuildCanvas();
}

CardCanvas::~CardCanvas() {
  // When DisposeCanvas already ran, this call returns at once, so disposing twice is harmless.
  DisposeCanvas();
  // The style bar asks this frame for the selection while it follows the document; it goes
  // before the frame's own members do.
  delete styleBar_;
  styleBar_ = nullptr;
}

void CardCanvas::BuildCanvas() {
  const WindowColours& colours = services_.document.Preferences().windowColours;
  setFocusPolicy(Qt::ClickFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The lambdas capture this; the tool bar is a child widget, so it is destroyed with the canvas.
  toolBar_ = new CanvasToolBar(colours, services_.ui.Texts(), this);
  toolBar_->onTool = [this](int code) { editor_->ClickTool(code); };
  toolBar_->onHover = [this](int code) { ShowHintText(code); };
  layout->addWidget(toolBar_);

  styleBarSlot_ = new QWidget(this);
  styleBarSlot_->setFixedHeight(kStyleBarHeight);
  PaintBackground(*styleBarSlot_, colours.Get(kStyleBarColour));
  auto* slotLayout = new QHBoxLayout(styleBarSlot_);
  slotLayout->setContentsMargins(0, 0, 0, 0);
  // BuildStyleBar may return null; the slot then stays empty but keeps its fixed height.
  styleBar_ = BuildStyleBar(services_.document, services_.ui, static_cast<StyleBarHost&>(*this),
                            styleBarSlot_);
  if (styleBar_) slotLayout->addWidget(styleBar_);
  layout->addWidget(styleBarSlot_);

  cardPane_ = new QWidget(this);
  PaintBackground(*cardPane_, colours.Get(kPaneColour));
  layout->addWidget(cardPane_, 1);
  // The scroller is not in a layout: resizeEvent sets its geometry to fill the card pane.
  scroller_ = new QScrollArea(cardPane_);
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setWidgetResizable(true);
  PaintBackground(*scroller_->viewport(), colours.Get(kPaneColour));
  view_ = new CardView(*editor_, services_.document.CardForDrawing(),
                       services_.document.Preferences().windowColours);
  scroller_->setWidget(view_);

  // The hint panel is a child of the card pane laid over the scroller, not a layout item;
  // PlaceHintPanel gives it its geometry and raises it above the scroller.
  hintPanel_ =
      new CanvasHintPanel(colours, services_.ui.Texts(), services_.ui.TextSize(), cardPane_);
  // Closing the hints turns the setting off and places the panel again, which hides it.
  hintPanel_->onCloseHints = [this] {
    services_.status.SetHintsShown(false);
    UpdateHintPanel();
  };
  hintPanel_->onHelp = [this] {
    services_.panels.ShowPanel(services_.document.DocumentKind() == kBannerDocument
                                   ? kBannerHelpPanel
                                   : kGraphicsHelpPanel);
  };
  hintPanel_->onTutorial = [this] { services_.panels.ShowPanel(kTutorialPanel); };

  // Mouse tracking and the event filter let pointer moves over these areas reach eventFilter even
  // with no button held.
  for (QWidget* area :
       {static_cast<QWidget*>(view_), cardPane_, static_cast<QWidget*>(hintPanel_)}) {
    area->setMouseTracking(true);
    area->installEventFilter(this);
  }
  // Start state: the move hint, the editor's current mode pressed on the tool bar, a full repaint,
  // the view synced and sized, and the placement stored.
  ShowHintText(kFirstHint);
  toolBar_->ShowMode(editor_->Mode());
  editor_->RepaintCard();
  view_->PaneChanged();
  StoreCardPlacement();
  services_.status.ShowStatusText({});
}

// The placement is stored as left, top, right, bottom: a card at 10, 20 that is 300 by 200 gives
// {10, 20, 310, 220}.
void CardCanvas::StoreCardPlacement() {
  const CardDocument& info = services_.document.Info();
  services_.document.SetCardPlacement({info.CardLeft(), info.CardTop(),
                                       info.CardLeft() + info.CardWidth(),
                                       info.CardTop() + info.CardHeight()});
}

void CardCanvas::DisposeCanvas() {
  if (disposed_) return;
  disposed_ = true;
  // Order matters: the placement is stored first, then any drag in progress is cancelled and the
  // selection cleared before the upload image is rendered.
  StoreCardPlacement();
  editor_->Cancel();
  editor_->SelectCardObject(0);
  // The card that deploy uploads is made from the document, never from the screen.
  services_.account.Deploy().uploadImage =
      EncodeGif(RenderCardImage(services_.document.CardForDrawing()));
  services_.status.EnableCurrentStyleCommand(false);
}

QSize CardCanvas::minimumSizeHint() const {
  // Room for every button plus the 10-pixel margin on both sides: 10 + 12 × (26 + 2) + 10 = 356
  // pixels.
  const int toolBarWidth = CanvasToolBar::kFirstButtonX +
                           static_cast<int>(kToolButtons.size()) *
                               (CanvasToolBar::kButtonWidth + CanvasToolBar::kButtonGap) +
                           CanvasToolBar::kFirstButtonX;
  return {toolBarWidth, kToolBarHeight + kStyleBarHeight + CanvasHintPanel::kHeight};
}

QSize CardCanvas::sizeHint() const {
  // The width is at least the tool bar's; the height stacks both bars, the card view's height hint
  // and the hint panel.
  const QSize card = view_->sizeHint();
  const QSize least = minimumSizeHint();
  return {std::max(least.width(), card.width()),
          kToolBarHeight + kStyleBarHeight + card.height() + CanvasHintPanel::kHeight};
}

int CardCanvas::SelectedId() const { return editor_->SelectedId(); }

void CardCanvas::SelectCardObject(int id) { editor_->SelectCardObject(id); }

void CardCanvas::RepaintCard() { editor_->RepaintCard(); }

void CardCanvas::RedrawObject(int id) { editor_->RedrawObject(id); }

void CardCanvas::EraseObject(int id) { editor_->EraseObject(id); }

void CardCanvas::RefreshObject(int id, bool updateStyleBar) {
  // The document state is set before the redraw, so the change counts as an edit even when nothing
  // on the card moves.
  services_.document.SetDocumentState(true, true);
  editor_->RedrawObject(id);
  if (updateStyleBar) editor_->ShowSelectedStyle();
}

void CardCanvas::ShowHintText(int code) { hintPanel_->ShowHintText(code); }

int CardCanvas::HintCode() const { return hintPanel_->Code(); }

void CardCanvas::UpdateHintPanel() { PlaceHintPanel(); }

// The hint panel fills the lower part of the card pane; it shows only below the card.
void CardCanvas::PlaceHintPanel() {
  // The panel sits 8 pixels above the pane's bottom and is inset 8 pixels on each side.
  const int top = cardPane_->height() - CanvasHintPanel::kHeight - kHintPanelMargin;
  hintPanel_->setGeometry(kHintPanelMargin, top, cardPane_->width() - 2 * kHintPanelMargin,
                          CanvasHintPanel::kHeight);
  const CardDocument& info = services_.document.Info();
  // The card's bottom in pane coordinates: with CardTop 20, CardHeight 200 and the view scrolled
  // down 50, it is 170, so the panel is visible only when its top is below 170.
  const int cardBottom =
      info.CardTop() + info.CardHeight() - scroller_->verticalScrollBar()->value();
  const bool below = top > cardBottom;
  // The show-hints command follows only the free room below the card, not whether hints are on.
  services_.status.EnableShowHintsCommand(below);
  // Visible only with room below the card, hints switched on and the editor not hiding the panel.
  hintPanel_->setVisible(below && services_.status.HintsShown() && !hintPanelHidden_);
  hintPanel_->raise();
}

void CardCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The layout has already resized the card pane at this point, so the scroller takes its new
  // size.
  scroller_->setGeometry(cardPane_->rect());
  PlaceHintPanel();
}

// Undo and redo of the card's edits, and Escape, while the canvas has the keyboard.
void CardCanvas::keyPressEvent(QKeyEvent* event) {
  // Redo is accepted both as the platform's standard sequence and explicitly as Ctrl+Y and
  // Ctrl+Shift+Z.
  if (event->matches(QKeySequence::Undo)) {
    editor_->Undo();
  } else if (event->matches(QKeySequence::Redo) ||
             (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_Y) ||
             (event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
              event->key() == Qt::Key_Z)) {
    editor_->Redo();
  } else if (event->key() != Qt::Key_Escape || !editor_->Cancel()) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
}

bool CardCanvas::eventFilter(QObject* watched, QEvent* event) {
  // Any pointer move over the watched areas lowers the raised tool buttons; the event itself is
  // not consumed.
  if (event->type() == QEvent::MouseMove) toolBar_->LowerAll();
  return QWidget::eventFilter(watched, event);
}

// ---- CanvasEditorView ----

void CardCanvas::CardAreaChanged(const Rect& area) { view_->CardAreaChanged(area); }

// After the card's size or place changes, the view syncs and resizes, the placement is stored and
// the hint panel is placed again, since the card's bottom may have moved.
void CardCanvas::PaneChanged() {
  view_->PaneChanged();
  StoreCardPlacement();
  PlaceHintPanel();
}

void CardCanvas::ShowHint(int code) { ShowHintText(code); }

void CardCanvas::ShowStyleOf(std::int32_t id) {
  // Id 0 hands the style bar null, meaning no selection.
  if (styleBar_) styleBar_->ShowStyleOf(id ? services_.document.Info().FindObject(id) : nullptr);
}

void CardCanvas::ModeChanged(int mode) { toolBar_->ShowMode(mode); }

void CardCanvas::SetHintPanelHidden(bool hidden) {
  hintPanelHidden_ = hidden;
  PlaceHintPanel();
}

void CardCanvas::ImportPicture() {
  ::quelda::ImportPicture(services_.document, services_.ui, services_.panels);
}

// ---- StyleBarHost ----

void CardCanvas::DeselectCardObject() { editor_->SelectCardObject(0); }

void CardCanvas::OpenPictureCopy(const Bitmap& picture, const std::string& fileName) {
  OpenPictureAsBackground(services_.document, services_.panels, picture, fileName);
}

void CardCanvas::EnableCurrentStyleCommand(bool enabled) {
  services_.status.EnableCurrentStyleCommand(enabled);
}

// ---- Builders ----

QWidget* BuildCanvas(MainWindowServices& services, QWidget* parent) {
  // One MainWindowServices object fills all six references, so it has to provide each of those
  // service interfaces.
  return new CardCanvas({services, services, services, services, services, services}, parent);
}

CardCanvas* FindCanvas(PageSwitcher& pages) {
  // qobject_cast yields null when page one's frame is not a CardCanvas; this relies on the
  // Q_OBJECT macro.
  return qobject_cast<CardCanvas*>(pages.CanvasFrame());
}

}  // namespace quelda

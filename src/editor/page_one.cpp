/*
 * Builds page one as a bordered splitter of two panels and fills them from the PageFrames builders
 * according to the level. At level 1 the left panel gets the information pane or the banner pane
 * and the right panel the canvas; at level 2 the canvas moves left and the account introduction
 * goes right. BuildPageOne first disposes the frames of the previous build, so it can be called
 * again on each level or document change. canvas_ records which side holds the canvas.
 */
#include "editor/page_one.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "document/card_document.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"

namespace quelda {

namespace {

constexpr int kPaneExtraWidth = 10;
constexpr int kBannerFocusDelayMs = 250;

}  // namespace

// The frame is added to the panel's existing layout, so the panel must already have one; the
// PageOne and PageTwo constructors give every panel a layout.
QWidget* PlaceFrame(const PageFrames::Builder& builder, MainWindowServices& services,
                    QWidget& panel) {
  if (!builder) return nullptr;
  QWidget* frame = builder(services, &panel);
  if (!frame) return nullptr;
  panel.layout()->addWidget(frame);
  frame->show();
  return frame;
}

// The colour becomes a style sheet rule for the handle; QColor::name() writes it as #rrggbb.
void ColourSplitter(QSplitter& splitter, unsigned colourRef) {
  const QColor colour = ToQColor(static_cast<ColorRef>(colourRef));
  splitter.setStyleSheet(
      QStringLiteral("QSplitter::handle { background-color: %1; }").arg(colour.name()));
}

PageOne::PageOne(MainWindowServices& services, const PageFrames& frames, QWidget* parent)
    : QWidget(parent),
      services_(services),
      frames_(frames),
      splitter_(new QSplitter(Qt::Horizontal, this)),
      leftPanel_(new QWidget(splitter_)),
      rightPanel_(new QWidget(splitter_)) {
  auto* border = new QVBoxLayout(this);
  border->setContentsMargins(kPageBorderSide, kPageBorderTop, kPageBorderSide, 0);
  border->addWidget(splitter_);
  splitter_->setHandleWidth(kPageSplitterWidth);
  // Neither panel can be dragged down to zero width.
  splitter_->setChildrenCollapsible(false);
  for (QWidget* panel : {leftPanel_, rightPanel_}) {
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
}

void PageOne::DisposeFrames() {
  // canvas_ is only cleared, never deleted: it always points at left_ or right_, which are deleted
  // just below.
  canvas_ = nullptr;
  delete left_;
  delete right_;
  left_ = right_ = nullptr;
}

void PageOne::BuildPageOne(int level) {
  DisposeFrames();
  const WindowColours& colours = services_.Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kBackground));
  // The handle takes the page background colour, so the gap between the panels looks like part of
  // the border.
  ColourSplitter(*splitter_, static_cast<unsigned>(colours.Get(colour_slot::kBackground)));
  PaintBackground(*rightPanel_, colours.Get(colour_slot::kPane));
  PaintBackground(*leftPanel_, colours.Get(colour_slot::kBackground));

  if (level == 1) {
    const bool banner = documentKind_ == kBannerDocument;
    left_ =
        PlaceFrame(banner ? frames_.bannerPane : frames_.informationPane, services_, *leftPanel_);
    right_ = PlaceFrame(frames_.canvas, services_, *rightPanel_);
    canvas_ = right_;
    if (left_) {
      // The left panel stays at least as wide as the pane asks for, plus 10 pixels.
      leftPanel_->setMinimumWidth(left_->sizeHint().width() + kPaneExtraWidth);
      if (banner)
        QTimer::singleShot(kBannerFocusDelayMs, left_, [pane = left_] { pane->setFocus(); });
    }
  } else {
    // At level 2 the left panel holds the canvas, so it takes the pane colour instead of the
    // background colour it was just given.
    PaintBackground(*leftPanel_, colours.Get(colour_slot::kPane));
    left_ = PlaceFrame(frames_.canvas, services_, *leftPanel_);
    canvas_ = left_;
    right_ = PlaceFrame(frames_.accountIntro, services_, *rightPanel_);
  }
}

}  // namespace quelda

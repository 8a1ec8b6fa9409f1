/*
 * Builds page two in the same bordered splitter as page one: the account steps on the left, a
 * sunken step pane on the right. BuildPageTwo replaces the steps frame and resets the splitter
 * widths. ShowStepPage swaps the single frame in the step pane and records its step, so ShownStep
 * and StepFrame always describe the same page.
 */
#include "editor/page_two.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "document/card_document.h"
#include "editor/page_one.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"

namespace quelda {

PageTwo::PageTwo(MainWindowServices& services, const PageFrames& frames, QWidget* parent)
    : QWidget(parent),
      services_(services),
      frames_(frames),
      splitter_(new QSplitter(Qt::Horizontal, this)),
      leftPanel_(new QWidget(splitter_)),
      stepPane_(new QFrame(splitter_)) {
  auto* border = new QVBoxLayout(this);
  border->setContentsMargins(kPageBorderSide, kPageBorderTop, kPageBorderSide, 0);
  border->addWidget(splitter_);
  splitter_->setHandleWidth(kPageSplitterWidth);
  splitter_->setChildrenCollapsible(false);
  // stepPane_ is held as a QWidget pointer but was created as a QFrame, so the cast is needed to
  // set the sunken panel style.
  static_cast<QFrame*>(stepPane_)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  for (QWidget* panel : {leftPanel_, stepPane_}) {
    auto* layout = new QHBoxLayout(panel);
    // The 2-pixel margins keep the frames off the sunken edge of the step pane.
    layout->setContentsMargins(2, 2, 2, 2);
  }
}

void PageTwo::BuildPageTwo() {
  const WindowColours& colours = services_.Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kBackground));
  PaintBackground(*leftPanel_, colours.Get(colour_slot::kBackground));
  PaintBackground(*stepPane_, colours.Get(colour_slot::kPane));
  ColourSplitter(*splitter_, static_cast<unsigned>(colours.Get(colour_slot::kBackground)));
  // The previous steps frame is deleted first, so a rebuild never leaves two of them in the panel.
  delete steps_;
  steps_ = PlaceFrame(frames_.accountSteps, services_, *leftPanel_);
  // The splitter may not make the steps narrower than they ask for; the step pane takes the rest
  // of the width, also when the window grows.
  if (steps_) leftPanel_->setMinimumWidth(steps_->sizeHint().width());
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  // Example: on a page 900 pixels wide whose steps need 250, the sizes are 250 and 650. std::max
  // keeps the right size at least 1 while the page is still narrower than the steps' minimum.
  splitter_->setSizes(
      {leftPanel_->minimumWidth(), std::max(1, width() - leftPanel_->minimumWidth())});
}

void PageTwo::ShowStepPage(Step step) {
  // The earlier frame is always deleted first; kNone, or a builder that is unset or fails, leaves
  // the pane empty and StepFrame null.
  delete stepFrame_;
  stepFrame_ = nullptr;
  step_ = step;
  switch (step) {
    case Step::kAccount:
      stepFrame_ = PlaceFrame(frames_.accountPage, services_, *stepPane_);
      break;
    case Step::kDeploy:
      stepFrame_ = PlaceFrame(frames_.deployPage, services_, *stepPane_);
      break;
    case Step::kEmailProgram:
      stepFrame_ = PlaceFrame(frames_.emailProgramPage, services_, *stepPane_);
      break;
    case Step::kNone:
      break;
  }
}

}  // namespace quelda

#pragma once

#include <QWidget>

#include "editor/page_frames.h"

class QSplitter;

namespace quelda {

class MainWindowServices;

// Page two: the account steps on the left and, on the right, one step page at a time (account,
// deploy or e-mail program) in a pane of window colour 118.
class PageTwo final : public QWidget {
 public:
  enum class Step { kNone, kAccount, kDeploy, kEmailProgram };

  PageTwo(MainWindowServices& services, const PageFrames& frames, QWidget* parent = nullptr);

  void BuildPageTwo();
  // Shows one step page; the others are disposed.
  void ShowStepPage(Step step);
  Step ShownStep() const { return step_; }
  QWidget* StepFrame() const { return stepFrame_; }
  QWidget* StepsFrame() const { return steps_; }

 private:
  MainWindowServices& services_;
  const PageFrames& frames_;
  QSplitter* splitter_;
  QWidget* leftPanel_;
  QWidget* stepPane_;
  QWidget* steps_ = nullptr;
  QWidget* stepFrame_ = nullptr;
  Step step_ = Step::kNone;
};

}  // namespace quelda

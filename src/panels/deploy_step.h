#pragma once

class QWidget;

namespace quelda {

// Step 2 of page two (deploying the card) as the navigation panel reaches it: Next on the
// account step presses its deploy button.
class DeployStep {
 public:
  virtual ~DeployStep() = default;
  virtual void PressDeployButton() = 0;
};

// The deploy step among the widgets under root, or null while there is none.
DeployStep* FindDeployStep(QWidget* root);

}  // namespace quelda

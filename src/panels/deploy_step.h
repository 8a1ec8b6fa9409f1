#pragma once

namespace quelda {

// Step 2 of page two (deploying the card) as the navigation panel reaches it: Next on the
// account step presses its deploy button.
class DeployStep {
 public:
  virtual ~DeployStep() = default;
  virtual void PressDeployButton() = 0;
};

}  // namespace quelda

/*
 * Searches all descendants of a root widget for the first one that also implements DeployStep;
 * gives null for a null root or when none does.
 */
#include "panels/deploy_step.h"

#include <QWidget>

namespace quelda {

DeployStep* FindDeployStep(QWidget* root) {
  if (!root) return nullptr;
  for (QWidget* child : root->findChildren<QWidget*>())
    if (auto* step = dynamic_cast<DeployStep*>(child)) return step;
  return nullptr;
}

}  // namespace quelda

/*
 * Implements the DeployProgress transitions. MarkDeployed spends whichever steering flag is set,
 * continueToStepThree taking precedence over returnToDeployedPage, and records the prepared
 * revision and upload image as what the server now holds.
 */
#include "controllers/deploy_progress.h"

namespace quelda {

void DeployProgress::PrepareRedeploy() {
  continueToStepThree = false;
  returnToDeployedPage = true;
}

DeployProgress::Deployed DeployProgress::MarkDeployed() {
  Deployed deployed;
  deployed.firstDeploy = !cardDeployed;
  if (continueToStepThree) {
    continueToStepThree = false;
    deployed.next = AfterDeploy::kStepThree;
    deployed.createStepThree = true;
  } else if (returnToDeployedPage) {
    returnToDeployedPage = false;
    deployed.next = AfterDeploy::kDeployedPage;
    // A first deploy from the menu or the deployed page still opens the way to the e-mail step.
    deployed.createStepThree = deployed.firstDeploy;
  } else {
    deployed.next = AfterDeploy::kEmailPage;
    deployed.createStepThree = deployed.firstDeploy;
  }
  cardDeployed = true;
  lastDeployBroken = false;
  // ServerCardFor compares against this copy, so an edit made after the upload was prepared but
  // before the chain ended already reads as kChanged.
  deployedRevision = preparedRevision;
  deployedCardImage = uploadImage;
  return deployed;
}

DeployProgress::ServerCard DeployProgress::ServerCardFor(std::uint64_t revision) const {
  // A broken chain outranks everything, even an earlier complete deploy of the same revision.
  if (lastDeployBroken) return ServerCard::kBroken;
  if (!cardDeployed) return ServerCard::kNotDeployed;
  return revision == deployedRevision ? ServerCard::kCurrent : ServerCard::kChanged;
}

void DeployProgress::Reset() { *this = DeployProgress{}; }

void DeployProgress::ClearImages() {
  uploadImage.clear();
  for (std::vector<std::uint8_t>& image : highlightImages) image.clear();
}

}  // namespace quelda

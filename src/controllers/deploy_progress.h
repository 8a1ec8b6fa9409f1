#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quelda {

// How far the walk after page one has come (set by the deploy and e-mail steps), what follows
// the next deploy, and the images that the deploy step uploads: the card image and the highlight
// images of its clickable areas. Being deployed is only this state; nothing of it is written.
struct DeployProgress {
  static constexpr std::size_t kHighlightImages = 18;

  // What page two shows once a deploy chain has ended with every answer confirmed.
  enum class AfterDeploy {
    kStepThree,     // create Step 3 and show the modify-settings page
    kDeployedPage,  // stay on the deployed-card page
    kEmailPage,     // show the modify-settings page
  };
  // What the server holds of the card, against the card on screen.
  enum class ServerCard {
    kNotDeployed,  // nothing since signing in
    kCurrent,      // the card as it is on screen
    kChanged,      // a complete card, but the card on screen changed since
    kBroken,       // the last deploy failed or was stopped part way: old and new parts mixed
  };
  struct Deployed {
    AfterDeploy next = AfterDeploy::kEmailPage;
    bool firstDeploy = false;
    // Step 3 is created (again) below Step 2.
    bool createStepThree = false;
  };

  // The card deploy chain has finished at least once since signing in.
  bool cardDeployed = false;
  bool emailSettingsModified = false;
  // The deploy step was entered from the Deploy button rather than from Next.
  bool enteredFromDeployButton = false;
  // After the next successful deploy, go on to Step 3 (Next on page two asked for the deploy).
  bool continueToStepThree = false;
  // The next deploy was started from the deployed-card page or the menu: stay there after it.
  bool returnToDeployedPage = false;

  // The card's revision (DocumentController::Revision) when the deploy under way drew its upload
  // image, and when the last deploy that ended with every answer confirmed drew it.
  std::uint64_t preparedRevision = 0;
  std::uint64_t deployedRevision = 0;
  // A card deploy chain ended early since the last complete one.
  bool lastDeployBroken = false;

  // The image the chain under way uploads: the card's, the banner's or a private template's.
  std::vector<std::uint8_t> uploadImage;
  // The card image of the last card deploy that ended with every answer confirmed: the card the
  // server shows for the account, whatever was uploaded since (a banner, a template preview).
  std::vector<std::uint8_t> deployedCardImage;
  std::array<std::vector<std::uint8_t>, kHighlightImages> highlightImages;

  // The menu's Deploy the card and Banner Ad > Deploy, and Re-deploy on the deployed-card page:
  // after this deploy the person stays where they are. Whether the card is deployed is unchanged.
  void PrepareRedeploy();
  // The banner deploy chain ended (deployed, failed or stopped): the deployed-page flag that
  // Banner Ad > Deploy set is used up, so the next card deploy goes on to Step 3 as usual.
  void BannerChainEnded() { returnToDeployedPage = false; }
  // The card deploy chain ended with every answer confirmed: the card counts as deployed (the
  // server holds the card as it was prepared), and the steering flag that chose what follows is
  // used up.
  Deployed MarkDeployed();
  // The card deploy chain ended early (refused, lost or stopped): the server may hold a mix of
  // the card before and the card prepared.
  void CardChainEndedEarly() { lastDeployBroken = true; }
  ServerCard ServerCardFor(std::uint64_t revision) const;
  // Signing out or another account: nothing is deployed, no step is pending, no images are kept.
  void Reset();
  // Forgets the images.
  void ClearImages();
};

}  // namespace quelda

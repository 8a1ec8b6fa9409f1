#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quelda {

// How far the walk after page one has come (set by the deploy and e-mail steps), and the images
// that the deploy step uploads: the card image and the highlight images of its clickable areas.
struct DeployProgress {
  static constexpr std::size_t kHighlightImages = 18;

  bool cardDeployed = false;
  bool emailSettingsModified = false;
  // The deploy step was entered from the Deploy button rather than from Next.
  bool enteredFromDeployButton = false;

  std::vector<std::uint8_t> uploadImage;
  std::array<std::vector<std::uint8_t>, kHighlightImages> highlightImages;

  // Forgets the images (signing out, a new account).
  void ClearImages();
};

}  // namespace quelda

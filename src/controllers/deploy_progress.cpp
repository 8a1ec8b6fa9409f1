#include "controllers/deploy_progress.h"

namespace quelda {

void DeployProgress::ClearImages() {
  uploadImage.clear();
  for (std::vector<std::uint8_t>& image : highlightImages) image.clear();
}

}  // namespace quelda

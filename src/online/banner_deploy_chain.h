#pragma once

#include <string>

#include "online/deploy_chain_end.h"
#include "online/request_channel.h"

namespace quelda {

// The banner deploy chain: the banner image cropped to the banner's size, then the banner
// description, started by a timer after the image was confirmed. The banner window's Apply
// starts at the description.
class BannerDeployChain {
 public:
  explicit BannerDeployChain(RequestChannel& channel);

  // Each refuses silently when its conditions fail.
  void UploadImage();
  void StartDescription();
  void UploadDescription();

  void ImageAnswer(const std::string& answer);
  void DescriptionAnswer(const std::string& answer);

  bool TimerRunning() const;

 private:
  void ShowDescriptionStep();

  RequestChannel& channel_;
  RequestStepTimer descriptionStepTimer_;
  DeployChainEnd end_;
};

}  // namespace quelda

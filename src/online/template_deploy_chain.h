#pragma once

#include <string>

#include "online/request_channel.h"

namespace quelda {

// Publishing the card's design as the account's private template: the card image drawn as the
// card deploy draws it, then, started by a timer once the image was confirmed, the template
// description (the design without the person's text, carrying the size mode). Both answers must
// start with the account name; a refused or lost answer ends the deploy with "Error deploying
// the template." and, for the image, sends no description.
class TemplateDeployChain {
 public:
  explicit TemplateDeployChain(RequestChannel& channel);

  // Draws the card image, shows the first progress window and sends the image. When the image
  // may not go (a request under way, nobody signed in, credentials kept back) the window goes
  // again and nothing is sent.
  void Start();
  // Each refuses silently when its conditions fail; true when the request left.
  bool UploadImage();
  bool UploadDescription();

  void ImageAnswer(const std::string& answer);
  void DescriptionAnswer(const std::string& answer);

  bool TimerRunning() const;

 private:
  void ShowDescriptionStep();
  void Fail();
  void End();

  RequestChannel& channel_;
  RequestStepTimer descriptionStepTimer_;
  RequestStepTimer panelDisposeTimer_;
};

}  // namespace quelda

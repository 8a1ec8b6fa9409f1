#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "online/deploy_chain_end.h"
#include "online/request_channel.h"

namespace quelda {

// The ids of the fourteen e-mail and web information items, in highlight slot order 1..14: the
// "?hlight" key of slot n is the n-th of them. Slots 15..18 (street addresses) use 1..4.
inline constexpr std::array<int, 14> kHighlightKeys = {73,  76,  79,  82,  85,  88,  183,
                                                       150, 153, 156, 159, 162, 165, 187};

// The card deploy chain: the stamped card image, then the card description, then the highlight
// image of every filled slot, each step started by a timer after the answer before it was
// confirmed (never from inside the browser's own event).
class CardDeployChain {
 public:
  explicit CardDeployChain(RequestChannel& channel);

  // Each refuses silently when its conditions fail.
  void UploadImage();
  void UploadDescription();
  void UploadHighlight();

  void ImageAnswer(const std::string& answer);
  // The answer to the description or a highlight image (also an upload that belongs to no chain).
  void UploadAnswer(const std::string& answer);

  // The highlight slot counters: items 1..14, then streets 1..4.
  int FirstHighlightCounter() const { return firstCounter_; }
  int SecondHighlightCounter() const { return secondCounter_; }
  bool TimerRunning() const;

 private:
  void ShowDescriptionStep();
  void Advance();
  bool SlotFilled(std::size_t slot) const;
  // Steps the counter on to its next filled slot; true when there is one.
  bool NextFilledSlot(int& counter, int slots, int firstSlot);

  RequestChannel& channel_;
  int firstCounter_ = 0;
  int secondCounter_ = 0;
  RequestStepTimer descriptionStepTimer_;
  RequestStepTimer highlightStepTimer_;
  DeployChainEnd end_;
};

}  // namespace quelda

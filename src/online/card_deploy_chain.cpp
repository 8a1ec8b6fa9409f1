/*
 * Sends a card to the server as a chain of requests over the shared RequestChannel: the stamped
 * image, then the description, then one highlight image for each filled slot. Every confirmed
 * answer starts a step timer whose callback sends the next request, and a refused answer goes to
 * end_. Two counters, zeroed by each description upload, walk slots 1..14 and then 15..18 through
 * Advance. When no filled slot is left, end_ succeeds.
 */
#include "online/card_deploy_chain.h"

#include "controllers/deploy_progress.h"
#include "document/card_document.h"
#include "online/account_answer.h"
#include "online/request_client.h"
#include "text/credential.h"

namespace quelda {

namespace {

constexpr int kFirstHighlightSlots = 14;
constexpr int kSecondHighlightSlots = 4;
constexpr int kTextCardError = 307;

}  // namespace

CardDeployChain::CardDeployChain(RequestChannel& channel)
    : channel_(channel),
      descriptionStepTimer_(channel, RequestChannel::kChainStepMs,
                            [this] { ShowDescriptionStep(); }),
      highlightStepTimer_(channel, RequestChannel::kChainStepMs, [this] { UploadHighlight(); }),
      end_(channel, DeployChainKind::kCard, kTextCardError,
           DeployWindowOf(AwaitedAnswer::kCardImage)) {}

// True while any of the three timers still has a step pending.
bool CardDeployChain::TimerRunning() const {
  return descriptionStepTimer_.Running() || highlightStepTimer_.Running() || end_.TimerRunning();
}

// Slots are 1-based. Slot 0, a slot past the stored images and a slot holding an empty image all
// count as empty.
bool CardDeployChain::SlotFilled(std::size_t slot) const {
  const DeployProgress& deploy = channel_.Parts().deploy;
  return slot >= 1 && slot <= deploy.highlightImages.size() &&
         !deploy.highlightImages[slot - 1].empty();
}

void CardDeployChain::UploadImage() {
  if (!channel_.StampUploadImage()) return;
  channel_.SetChain(DeployChainKind::kCard);
  channel_.Navigate(AwaitedAnswer::kCardImage, channel_.Url("gifimage"),
                    &channel_.Parts().deploy.uploadImage);
}

void CardDeployChain::ShowDescriptionStep() {
  channel_.Parts().window.ShowPanel(ProgressPanelOf(AwaitedAnswer::kUpload));
  UploadDescription();
}

void CardDeployChain::UploadDescription() {
  // Refused while another request is in flight or while the account name is shorter than
  // kMinimumAccountName.
  if (!channel_.Idle() || channel_.Name().size() < kMinimumAccountName) return;
  channel_.SetChain(DeployChainKind::kCard);
  firstCounter_ = 0;
  secondCounter_ = 0;
  const std::vector<std::uint8_t> body = channel_.Parts().info.WriteUpload();
  channel_.Navigate(AwaitedAnswer::kUpload, channel_.Url("gifinfo"), &body);
}

void CardDeployChain::UploadHighlight() {
  if (channel_.Name().size() < kMinimumAccountName) return;
  std::string key;
  int slot = 0;
  // The street counter is checked first, because once it runs the item counter stays at 14, which
  // is still in range. With both counters at zero, slot stays 0 and SlotFilled refuses it.
  if (secondCounter_ >= 1 && secondCounter_ <= kSecondHighlightSlots) {
    slot = kFirstHighlightSlots + secondCounter_;
    key = "hlight" + std::to_string(secondCounter_);
  } else if (firstCounter_ >= 1 && firstCounter_ <= kFirstHighlightSlots) {
    slot = firstCounter_;
    key = "hlight" + std::to_string(kHighlightKeys[static_cast<std::size_t>(slot - 1)]);
  }
  if (!SlotFilled(static_cast<std::size_t>(slot))) return;
  channel_.Parts().window.SetSendGauge(RequestWindow::kSendGaugeStarted);
  channel_.Navigate(AwaitedAnswer::kUpload, channel_.Url(key),
                    &channel_.Parts().deploy.highlightImages[static_cast<std::size_t>(slot - 1)]);
}

void CardDeployChain::ImageAnswer(const std::string& answer) {
  channel_.SetAwaited(AwaitedAnswer::kNothing);
  const bool confirmed = HasSuccessMarker(answer, channel_.Name());
  channel_.Parts().listener.AnswerReceived(AwaitedAnswer::kCardImage, confirmed);
  channel_.SetChain(DeployChainKind::kCard);
  if (!confirmed) {
    end_.Fail(answer);
    return;
  }
  descriptionStepTimer_.Start();
}

void CardDeployChain::UploadAnswer(const std::string& answer) {
  const bool confirmed = HasSuccessMarker(answer, channel_.Name());
  channel_.Parts().listener.AnswerReceived(AwaitedAnswer::kUpload, confirmed);
  if (!confirmed) {
    end_.Fail(answer);
    return;
  }
  Advance();
}

// Example with slots 3 and 16 filled and both counters at 0: the item counter steps 1, 2, 3 and
// stops. The next call runs it to 14, finds slot 14 empty and returns false, so the street counter
// steps to 2 (slot 16). After that both counters sit at 14 and 4 with slot 18 empty, and the chain
// ends.
bool CardDeployChain::NextFilledSlot(int& counter, int slots, int firstSlot) {
  if (counter >= slots) return false;
  do {
    ++counter;
  } while (counter < slots && !SlotFilled(static_cast<std::size_t>(firstSlot + counter)));
  return SlotFilled(static_cast<std::size_t>(firstSlot + counter));
}

void CardDeployChain::Advance() {
  if (NextFilledSlot(firstCounter_, kFirstHighlightSlots, 0) ||
      NextFilledSlot(secondCounter_, kSecondHighlightSlots, kFirstHighlightSlots)) {
    channel_.Parts().window.SetSendGauge(0);
    channel_.Parts().window.SetReceiveGauge(0, 0);
    highlightStepTimer_.Start();
    return;
  }
  end_.Succeed();
}

}  // namespace quelda

#pragma once

#include <string>

#include "online/request_channel.h"

namespace quelda {

// How a deploy chain ends: the progress window goes, the program hears whether the chain was
// deployed or failed, and a moment later the window's panel is disposed of. A failure shows the
// chain's error message with its cause (the server could not be reached, it refused the account,
// it did not confirm the upload) and offers to deploy again, through the chain's window. Each
// chain owns one, with its own error text and window.
class DeployChainEnd {
 public:
  DeployChainEnd(RequestChannel& channel, DeployChainKind chain, int errorTextId,
                 PanelKind retryPanelKind);

  // Every answer was confirmed: deployed, when the uploads still belonged to this chain.
  void Succeed();
  // A refused or lost `answer` leaves the server's copy only partly replaced: nothing is marked
  // deployed.
  void Fail(const std::string& answer);
  bool TimerRunning() const { return panelDisposeTimer_.Running(); }

 private:
  std::string FailureMessage(const std::string& answer) const;

  RequestChannel& channel_;
  DeployChainKind chain_;
  int errorTextId_;
  PanelKind retryPanelKind_;
  RequestStepTimer panelDisposeTimer_;
};

}  // namespace quelda

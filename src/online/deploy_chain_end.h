#pragma once

#include "online/request_channel.h"

namespace quelda {

// How a deploy chain ends: the progress window goes, the program hears whether the chain was
// deployed or failed (a failure also shows the chain's error message), and a moment later the
// window's panel is disposed of. Each chain owns one, with its own error text.
class DeployChainEnd {
 public:
  DeployChainEnd(RequestChannel& channel, DeployChainKind chain, int errorTextId);

  // Every answer was confirmed: deployed, when the uploads still belonged to this chain.
  void Succeed();
  // A refused or lost answer leaves the server's copy only partly replaced: nothing is marked
  // deployed.
  void Fail();
  bool TimerRunning() const { return panelDisposeTimer_.Running(); }

 private:
  RequestChannel& channel_;
  DeployChainKind chain_;
  int errorTextId_;
  RequestStepTimer panelDisposeTimer_;
};

}  // namespace quelda

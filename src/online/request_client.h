#pragma once

#include <cstdint>
#include <string>

#include "controllers/panel_kind.h"
#include "online/awaited_answer.h"

namespace quelda {

// What the request engine does to the pop-up host window. The window implements it for the
// program; the command-line tool and tests give their own.
class RequestWindow {
 public:
  virtual ~RequestWindow() = default;
  virtual void ShowPanel(PanelKind kind) = 0;
  virtual void HideWindow() = 0;
  virtual void DisposePanel() = 0;
  // The progress panel's gauges, when it exists: the sending gauge to a position of 0..100, the
  // receiving gauge to a position and maximum; a maximum of 0 or less keeps the gauge's maximum,
  // and a position of -1 sets it to that maximum.
  virtual void SetSendGauge(int position) = 0;
  virtual void SetReceiveGauge(std::int64_t position, std::int64_t maximum) = 0;

  // The gauge positions the requests use: half way while a request is being prepared, full once
  // it is sent; the receiving gauge filled to its maximum when the answer is in.
  static constexpr int kSendGaugeStarted = 50;
  static constexpr int kSendGaugeSent = 100;
  static constexpr std::int64_t kReceiveGaugeFull = -1;
};

// What the request engine tells the rest of the program about the account and the deploy
// chains. Every call has a do-nothing default, so a listener takes only what it shows.
class RequestListener {
 public:
  virtual ~RequestListener() = default;
  // SetSignedInMenus of the main window.
  virtual void SignedInChanged(bool /*signedIn*/) {}
  // A sign-in succeeded (name, password and account values are set): page two shows the
  // account frame signed in and refreshes Step 1. `password` is the one typed, for remembering.
  virtual void SignInSucceeded(const std::string& /*name*/, const std::string& /*password*/) {}
  // A failed sign-in or a sign-out with a message: Step 1's sign-in button looks normal again.
  virtual void SignedOut() {}
  // The answer to a registration, for the new-account form on page two.
  virtual void RegisterAnswer(const std::string& /*answer*/) {}
  // A request left (the answer it awaits, its address without the credential) or an answer came
  // back (which one, whether it carries the success marker): for the tool's step printing.
  virtual void RequestSent(AwaitedAnswer /*awaited*/, const std::string& /*what*/) {}
  virtual void AnswerReceived(AwaitedAnswer /*awaited*/, bool /*confirmed*/) {}
  // The card deploy chain ended with every answer confirmed: mark the card deployed when page
  // two shows Step 2.
  virtual void CardDeployed() {}
  // The banner deploy chain ended with every answer confirmed.
  virtual void BannerDeployed() {}
  // A chain ended early: a refused or lost answer, reported with the text of the chain, or a card
  // deploy stopped by the person (text 0).
  virtual void ChainFailed(int /*messageTextId*/) {}
};

}  // namespace quelda

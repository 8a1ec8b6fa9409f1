/*
 * Test doubles and a harness for driving a RequestEngine without real windows or a real network.
 * RecordingWindow and RecordingListener write down what the engine shows and reports, SmallGif
 * supplies a card picture, and EngineRig holds every part the engine is built from. Timers are
 * manual, so a test moves time forward itself, and the browser type is the test's choice. The
 * engine is declared last, so it is destroyed before the parts it was built from.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/gif_encoder.h"
#include "controllers/account_session.h"
#include "controllers/deploy_progress.h"
#include "document/card_document.h"
#include "online/request_client.h"
#include "online/request_engine.h"
#include "platform/manual_timers.h"
#include "platform/scripted_common_dialogs.h"
#include "text/lang.h"

namespace quelda {

// A window that records what the engine does to it.
struct RecordingWindow final : RequestWindow {
  void ShowPanel(PanelKind kind) override {
    // Each panel goes into the log as "show " plus its kind's number, so a test can compare the
    // sequence of panels as plain strings.
    log.push_back("show " + std::to_string(KindNumber(kind)));
  }
  void HideWindow() override { log.push_back("hide"); }
  void DisposePanel() override { log.push_back("dispose"); }
  void SetSendGauge(int position) override { sendGauge = position; }
  // A positive maximum replaces the remembered one, and a negative position means the gauge is
  // full. For example, after a maximum of 400, position -1 sets receiveGauge to 400; a call with
  // maximum 0 keeps the old maximum.
  void SetReceiveGauge(std::int64_t position, std::int64_t maximum) override {
    if (maximum > 0) receiveMaximum = maximum;
    receiveGauge = position < 0 ? receiveMaximum : position;
  }
  std::vector<std::string> log;
  int sendGauge = 0;
  std::int64_t receiveGauge = 0;
  // Starts at 100, so a negative position that arrives before any maximum reads as 100.
  std::int64_t receiveMaximum = 100;
};

// A listener that counts what the engine tells the program.
struct RecordingListener final : RequestListener {
  void SignedInChanged(bool signedIn) override { menus.push_back(signedIn); }
  void SignInSucceeded(const std::string&, const std::string&) override { ++signIns; }
  void SignedOut() override { ++signOuts; }
  void RegisterAnswer(const std::string& answer) override { registerAnswers.push_back(answer); }
  void CardDeployed() override { ++cardsDeployed; }
  void BannerDeployed() override { ++bannersDeployed; }
  void ChainFailed(int text) override { failures.push_back(text); }
  void RequestSent(AwaitedAnswer, const std::string&) override { ++sent; }
  void AnswerReceived(AwaitedAnswer, bool) override { ++answered; }
  std::vector<bool> menus;
  int signIns = 0;
  int signOuts = 0;
  std::vector<std::string> registerAnswers;
  int cardsDeployed = 0;
  int bannersDeployed = 0;
  std::vector<int> failures;
  int sent = 0;
  int answered = 0;
};

// A small card picture as GIF bytes.
inline std::vector<std::uint8_t> SmallGif(ColorRef colour = 0x00FF00) {
  // The left 20 columns take `colour` and the right 20 are white, so pictures made with different
  // colours give different bytes.
  Bitmap bitmap(40, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) bitmap.SetPixel(x, y, x < 20 ? colour : 0xFFFFFF);
  return EncodeGif(bitmap);
}

// Everything the engine needs, with hand-driven timers; the browser is the test's.
template <class Browser>
struct EngineRig {
  // The browser is built from `browserArguments` (a silence limit for the network browser).
  template <class... BrowserArguments>
  explicit EngineRig(std::string root = "http://127.0.0.1:8617/",
                     BrowserArguments... browserArguments)
      : browser(browserArguments...) {
    // The built-in texts are loaded before the engine is created, so both the engine's messages
    // and Joined find them.
    texts.LoadBuiltInTexts();
    engine = std::make_unique<RequestEngine>(RequestEngine::Parts{
        browser, timers, dialogs, texts, session, info, deploy, window, listener, std::move(root)});
  }
  void SignedInAs(const std::string& name, const std::string& password) {
    // Only fills in the session; no request is sent. A test can therefore start as if the account
    // were already signed in.
    session.SetName(name);
    session.SetPassword(password);
  }
  // The texts of the message boxes shown, in order.
  std::vector<std::string> Messages() const {
    std::vector<std::string> shown;
    for (const MessageRequest& request : dialogs.messages) shown.push_back(request.text);
    return shown;
  }
  std::string Joined(int first, int second) const {
    // The two texts are joined by "\n\r" in that order, matching a message box that combines both
    // texts.
    return texts.LookupText(first) + "\n\r" + texts.LookupText(second);
  }

  Browser browser;
  ManualTimerSource timers;
  ScriptedCommonDialogs dialogs;
  TextTable texts;
  CardDocument info;
  AccountSession session;
  DeployProgress deploy;
  RecordingWindow window;
  RecordingListener listener;
  std::unique_ptr<RequestEngine> engine;
};

}  // namespace quelda

/*
 * Deploys a card or banner file from the command line without any window. The arguments are parsed
 * into account options plus the card path. The card is read, given a headless font painter and
 * drawn, and its preview and highlight images are placed in a DeployProgress. A RequestEngine
 * built from a Qt browser, timers, scripted dialogs, a windowless panel and a printing listener
 * then sends the account request, and the tool blocks in the listener's event loop until the
 * account answer arrives. It then starts the upload chain and blocks again until the listener sees
 * the chain finish or fail, and the listener's flags decide the exit status.
 */
#include "card_deploy.h"

#include <QEventLoop>
#include <cstdio>
#include <optional>

#include "account_options.h"
#include "base/codepage.h"
#include "card_fonts.h"
#include "controllers/account_session.h"
#include "controllers/deploy_progress.h"
#include "controllers/document_controller.h"
#include "controllers/document_kind.h"
#include "document/card_document.h"
#include "document/deploy_preview.h"
#include "online/account_answer.h"
#include "online/request_client.h"
#include "online/request_engine.h"
#include "platform/file_io.h"
#include "platform/qt_timers.h"
#include "platform/qt_web_browser.h"
#include "text/credential.h"
#include "text/lang.h"
#include "text/program_texts.h"
#include "tool_dialogs.h"

namespace quelda {

namespace {

// The account options, plus the card path and whether to register instead of signing in.
struct DeployArguments : AccountOptions {
  std::string card;
  bool registerAccount = false;
};

// Returns null for an empty list, for any later word that is neither --register nor an option
// ReadAccountOption accepts, or when CompleteAccountOptions rejects the result. The first word is
// always taken as the card path, even if it starts with '-'.
std::optional<DeployArguments> ParseArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::nullopt;
  DeployArguments parsed;
  parsed.card = arguments[0];
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--register")
      parsed.registerAccount = true;
    else if (!ReadAccountOption(arguments, i, parsed))
      return std::nullopt;
  }
  if (!CompleteAccountOptions(parsed)) return std::nullopt;
  return parsed;
}

// No window: the engine's panels show nothing.
struct NoWindow final : RequestWindow {
  void ShowPanel(PanelKind) override {}
  void HideWindow() override {}
  void DisposePanel() override {}
  void SetSendGauge(int) override {}
  void SetReceiveGauge(std::int64_t, std::int64_t) override {}
};

// Every AwaitedAnswer value not listed here is reported under the description or highlight image
// name.
const char* StepName(AwaitedAnswer awaited) {
  switch (awaited) {
    case AwaitedAnswer::kRegistration:
      return "register";
    case AwaitedAnswer::kSignIn:
      return "sign in";
    case AwaitedAnswer::kCardImage:
      return "card image";
    case AwaitedAnswer::kBannerImage:
      return "banner image";
    default:
      return "description or highlight image";
  }
}

// Prints each step and ends the wait when the account step or the chain is over.
struct PrintingListener final : RequestListener {
  void RequestSent(AwaitedAnswer awaited, const std::string& what) override {
    std::printf("sending %s: %s\n", StepName(awaited), what.c_str());
  }
  // Only the registration or sign-in answer ends the first wait in DeployCard, and its result
  // decides whether the upload starts. Every other answer is only printed, and the chain's end
  // arrives through CardDeployed, BannerDeployed or ChainFailed.
  void AnswerReceived(AwaitedAnswer awaited, bool confirmed) override {
    std::printf("  %s: %s\n", StepName(awaited), confirmed ? "confirmed" : "NOT confirmed");
    if (awaited == AwaitedAnswer::kRegistration || awaited == AwaitedAnswer::kSignIn) {
      accountConfirmed = confirmed;
      loop.quit();
    }
  }
  // Kept so that DeployCard can read a new account from it or tell a refusal apart from another
  // failure.
  void RegisterAnswer(const std::string& answer) override { registerAnswer = answer; }
  void CardDeployed() override {
    deployed = true;
    loop.quit();
  }
  void BannerDeployed() override {
    deployed = true;
    loop.quit();
  }
  // Quits without setting deployed, so DeployCard prints NOT deployed and returns 1.
  void ChainFailed(int) override { loop.quit(); }

  // One loop serves both waits, because DeployCard calls exec once for the account answer and once
  // for the upload chain.
  QEventLoop loop;
  bool accountConfirmed = false;
  bool deployed = false;
  std::string registerAnswer;
};

// The messages are converted from Windows-1252 to UTF-8, and each carriage return becomes a space
// so that it cannot move the cursor back over text already printed.
void PrintMessages(const ToolDialogs& dialogs) {
  for (const MessageRequest& message : dialogs.messages) {
    std::string text = Windows1252ToUtf8(message.text);
    for (char& c : text)
      if (c == '\r') c = ' ';
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

}  // namespace

int DeployCard(const std::vector<std::string>& arguments) {
  const std::optional<DeployArguments> parsed = ParseArguments(arguments);
  if (!parsed) {
    std::fputs(
        "usage: quelda-card deploy CARD --server URL --name NAME --password PASSWORD "
        "[--register] [--allow-http]\n",
        stderr);
    return 2;
  }
  CardDocument info;
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(parsed->card, bytes) ||
      !info.ReadDocument(bytes.data(), bytes.size(), false)) {
    std::fprintf(stderr, "cannot read the card %s\n", parsed->card.c_str());
    return 1;
  }
  // The painter must be set before the preview and the highlights are drawn, and fonts outlives
  // both, so text is measured as the program measures it.
  CardFonts fonts;
  info.SetTextPainter(fonts.Painter());
  DeployProgress deploy;
  DeployPreview preview(info);
  deploy.uploadImage = preview.RenderPreview();
  // Highlights are copied into at most as many slots as DeployProgress has: extra ones are dropped
  // and unfilled slots keep their defaults.
  const HighlightImages highlights = preview.BuildHighlights(info.GetDeployOptions());
  for (std::size_t slot = 0; slot < highlights.size() && slot < deploy.highlightImages.size();
       ++slot)
    deploy.highlightImages[slot] = highlights[slot];
  // Only the preview is checked, since the upload starts with it.
  if (deploy.uploadImage.empty()) {
    std::fputs("the card could not be drawn\n", stderr);
    return 1;
  }

  TextTable texts;
  LoadProgramTexts(texts);
  AccountSession session;
  // The one question is whether the credentials may travel unencrypted.
  ToolDialogs dialogs(parsed->allowHttp ? DialogAnswer::kYes : DialogAnswer::kNo);
  QtWebBrowser browser;
  QtTimerSource timers;
  NoWindow window;
  PrintingListener listener;
  RequestEngine engine(RequestEngine::Parts{browser, timers, dialogs, texts, session, info, deploy,
                                            window, listener, parsed->server});

  // The engine works in Windows-1252, while the command line is UTF-8.
  const std::string name = Utf8ToWindows1252(parsed->name);
  const std::string password = Utf8ToWindows1252(parsed->password);
  const AwaitedAnswer request =
      parsed->registerAccount ? AwaitedAnswer::kRegistration : AwaitedAnswer::kSignIn;
  // False means nothing went out, so there is no answer to wait for. The dialogs may hold the
  // engine's explanation, so they are printed before the tool's own line.
  if (!engine.SendAccountRequest(request, name, password)) {
    PrintMessages(dialogs);
    std::fputs("nothing was sent (the name needs 3 letters or digits)\n", stderr);
    return 1;
  }
  // Blocks until PrintingListener receives the registration or sign-in answer.
  listener.loop.exec();
  if (request == AwaitedAnswer::kRegistration && listener.accountConfirmed) {
    // The program's new-account form does this with the registration answer.
    session.SetName(name);
    session.SetPassword(password);
    ReadAccountAnswer(session.Values(), listener.registerAnswer, NormaliseUserName(name));
  } else if (request == AwaitedAnswer::kRegistration) {
    std::fprintf(stderr, "%s\n",
                 IsRefusal(listener.registerAnswer) ? "the name is already registered"
                                                    : "the server did not register the account");
  }
  // A refused sign-in or registration stops here, before any upload.
  if (!listener.accountConfirmed) {
    PrintMessages(dialogs);
    return 1;
  }

  // A banner file (".ad") becomes the account's banner, as Banner Ad > Deploy does: the picture
  // without its frame, then the banner's description; a card goes through the card chain.
  const bool banner = DocumentKindOfFile(parsed->card) == kBannerDocument;
  if (banner)
    engine.UploadBannerImage();
  else
    engine.UploadCardImage();
  // kNothing right after starting the chain means nothing was sent, so no answer would come to end
  // a second wait.
  if (engine.Awaited() == AwaitedAnswer::kNothing) {
    PrintMessages(dialogs);
    return 1;
  }
  // Ends on CardDeployed, BannerDeployed or ChainFailed.
  listener.loop.exec();
  PrintMessages(dialogs);
  const char* what = banner ? "banner" : "card";
  std::printf("%s %s\n", what, listener.deployed ? "deployed" : "NOT deployed");
  return listener.deployed ? 0 : 1;
}

}  // namespace quelda

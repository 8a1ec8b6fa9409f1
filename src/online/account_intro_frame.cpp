/*
 * Builds the account introduction: read-only explanatory text above two stacked buttons, one for
 * creating an account and one for signing in. A click marks its button as chosen, with the
 * active-tool face and a bold caption, and sets the other back to normal. Sign-in then opens the
 * sign-in pop-up, while create hides and disposes of whatever pop-up panel is there.
 */
#include "online/account_intro_frame.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "controllers/panel_kind.h"
#include "document/card_document.h"
#include "online/online_services.h"
#include "online/popup_host.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextWhy = 217;
constexpr int kTextIdentified = 218;
constexpr int kTextCreate = 215;
constexpr int kTextSignIn = 216;
constexpr int kSpacing = 8;

}  // namespace

AccountIntroFrame::AccountIntroFrame(OnlineServices& online, QWidget* parent)
    : QWidget(parent),
      online_(online),
      text_(new QPlainTextEdit(this)),
      create_(new PanelButton(0, this)),
      signIn_(new PanelButton(0, this)) {
  const TextTable& texts = online_.Interface().Texts();
  const WindowColours& colours = online_.Document().Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  text_->setReadOnly(true);
  text_->setPlainText(
      ShownText(texts.LookupText(kTextWhy) + " " + texts.LookupText(kTextIdentified)));
  create_->SetCaption(TextOf(texts, kTextCreate));
  signIn_->SetCaption(TextOf(texts, kTextSignIn));
  // Buttons take the font's line height plus 9 pixels at a fixed height. The text, added with
  // stretch 1, takes all the remaining height.
  const int buttonHeight = QFontMetrics(font()).height() + 9;
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(kSpacing);
  layout->addWidget(text_, 1);
  for (PanelButton* button : {create_, signIn_}) {
    button->SetFace(colours.Get(colour_slot::kToolButton));
    button->setFixedHeight(buttonHeight);
    looks_.Add(*button);
    layout->addWidget(button);
  }
  create_->onClick = [this] { CreateClick(); };
  signIn_->onClick = [this] { SignInClick(); };
}

// Only the face and boldness change; both buttons stay enabled, so either can be clicked again.
void AccountIntroFrame::Choose(PanelButton& chosen, PanelButton& other) {
  const WindowColours& colours = online_.Document().Preferences().windowColours;
  chosen.SetFace(colours.Get(colour_slot::kActiveTool));
  chosen.SetBold(true);
  other.SetFace(colours.Get(colour_slot::kToolButton));
  other.SetBold(false);
}

void AccountIntroFrame::CreateClick() {
  // Closes any pop-up panel that is showing, such as the one a previous SignInClick opened.
  online_.Popup().hide();
  online_.Popup().DisposePanel();
  Choose(*create_, *signIn_);
}

void AccountIntroFrame::SignInClick() {
  Choose(*signIn_, *create_);
  online_.Popup().ShowPanel(PanelKind::kSignIn);
}

}  // namespace quelda

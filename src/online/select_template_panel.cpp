/*
 * Shows a read-only introduction to templates with View Templates and Cancel buttons, and on View
 * opens the service's first template page in the web browser. Colours, captions, text and size are
 * set in InitialisePanel rather than in the constructor, so they stay unset until it runs. The
 * host actions decide what follows a click. View hides the host window, may ask a warning when the
 * template handler is not registered, opens the page, and then either shows the install window or
 * closes.
 */
#include "online/select_template_panel.h"

#include <QPlainTextEdit>

#include "document/window_colours.h"
#include "panels/colour_strip.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextIntroduction = 1572;
constexpr int kTextClickToSee = 1573;
constexpr int kTextViewTemplates = 1571;
constexpr int kTextCancel = 394;
constexpr int kTextNotInstalled = 1580;
constexpr int kTextPleaseInstall = 1581;
// The first of the service's template pages.
constexpr const char* kFirstTemplatePage = "?page=1200";

constexpr int kWidth = 420;
constexpr int kPaneHeight = 120;
constexpr int kMargin = 10;
constexpr int kButtonPadding = 32;
constexpr int kButtonExtraHeight = 9;

}  // namespace

SelectTemplatePanel::SelectTemplatePanel(InterfaceContext& ui, const WindowColours& colours,
                                         HostActions actions, QWidget* parent)
    : HostedPanel(parent),
      ui_(ui),
      colours_(colours),
      actions_(std::move(actions)),
      pane_(new QPlainTextEdit(this)),
      strip_(new ColourStrip(0, this)),
      view_(new PanelButton(0, strip_)),
      cancel_(new PanelButton(0, strip_)) {
  setMouseTracking(true);
  pane_->setReadOnly(true);
  view_->SetBold(true);
  // Both buttons join looks_, so that a mouse move over the panel resets their hover looks.
  for (PanelButton* button : {view_, cancel_}) looks_.Add(*button);
  view_->onClick = [this] { ViewTemplatesClick(); };
  cancel_->onClick = [this] { CancelClick(); };
}

void SelectTemplatePanel::InitialisePanel(PanelKind kind) {
  HostedPanel::InitialisePanel(kind);
  const TextTable& texts = ui_.Texts();
  PaintBackground(*this, colours_.Get(colour_slot::kPane));
  strip_->SetColour(colours_.Get(colour_slot::kStrip));
  for (PanelButton* button : {view_, cancel_})
    button->SetFace(colours_.Get(colour_slot::kStripButton));
  view_->SetCaption(TextOf(texts, kTextViewTemplates));
  cancel_->SetCaption(TextOf(texts, kTextCancel));
  pane_->setPlainText(
      ShownText(texts.LookupText(kTextIntroduction) + "\n" + texts.LookupText(kTextClickToSee)));

  // The pane spans the width less both margins. The strip starts one margin below it, at 2*10+120
  // = 140, and the panel is that height plus the strip's.
  pane_->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, kPaneHeight);
  const int top = 2 * kMargin + kPaneHeight;
  const int stripHeight = PlaceButtonStrip(*strip_, {view_, cancel_}, kWidth, top,
                                           {kButtonPadding, kButtonExtraHeight});
  setFixedSize(kWidth, top + stripHeight);
}

void SelectTemplatePanel::ViewTemplatesClick() {
  actions_.hide();
  bool install = false;
  // Without the handler the browser would not know what to do with the downloaded template.
  if (!actions_.templateHandlerRegistered || !actions_.templateHandlerRegistered()) {
    const TextTable& texts = ui_.Texts();
    install = ui_.GetDialogs().Ask(MessageKind::kWarning, MessageButtons::kOkCancel,
                                   texts.LookupText(kTextNotInstalled) + "\n\r" +
                                       texts.LookupText(kTextPleaseInstall)) == DialogAnswer::kOk;
  }
  // The page is opened whether or not the person chose to install. Only OK on the warning leads to
  // the install window; without a warning, or after Cancel, the window closes.
  ui_.GetShell().Open(ui_.Addresses().serverRoot + kFirstTemplatePage);
  if (install)
    actions_.showInstallWindow();
  else
    actions_.close();
}

void SelectTemplatePanel::CancelClick() { actions_.close(); }

void SelectTemplatePanel::mouseMoveEvent(QMouseEvent* event) {
  // Hover looks are reset before the base class sees the move.
  looks_.ResetAll();
  HostedPanel::mouseMoveEvent(event);
}

}  // namespace quelda

/*
 * Registers the build functions that create the mail, online and template windows for the pop-up
 * host, one PanelRegistry entry per panel kind. Each entry pairs a kind with a caption text id or
 * a caption rule, an optional placement and a build lambda that creates the panel only when the
 * host asks for it. The lambdas capture the OnlineServices or MailServices by reference, so those
 * objects must outlive every later build call. Buttons on the deploy and template panels reach the
 * host only through HostActions callbacks bound to the PopupHost. These callbacks start the next
 * kind's action timer, close the panel or hide the window.
 */
#include "online/online_panels.h"

#include <string>

#include "mailsetup/program_files.h"
#include "mailsetup/signature_settings.h"
#include "online/deploy_banner_panel.h"
#include "online/deploy_options_panel.h"
#include "online/mail_services.h"
#include "online/modify_note_panel.h"
#include "online/modify_settings_panel.h"
#include "online/online_services.h"
#include "online/password_reminder_panel.h"
#include "online/popup_host.h"
#include "online/request_engine.h"
#include "online/select_template_panel.h"
#include "online/sign_in_panel.h"
#include "online/signature_template_panel.h"
#include "panels/main_window_services.h"
#include "panels/panel_description.h"

namespace quelda {

namespace {

using K = PanelKind;

// The mail windows of one panel class: each kind with its caption.
struct CaptionedKind {
  PanelKind kind;
  int captionTextId;
};

// Each entry becomes one registration in RegisterMailPanels, and every one of them builds a
// ModifySettingsPanel; only the kind and the caption differ.
constexpr CaptionedKind kSettingsWindows[] = {
    {K::kOutlookExpressSettings, 321 /* Outlook Express */},
    {K::kOutlookSettings, 322 /* Outlook */},
    {K::kEarthLinkSettings, 323 /* EarthLink TotalAccess */},
};

// kHotmailSettings and kYahooSettings sit in this table, so those kinds are built as
// ModifyNotePanel, not as the settings panel.
constexpr CaptionedKind kNoteWindows[] = {
    {K::kExpressNotes, 321 /* Outlook Express */},
    {K::kOutlookNotes, 322 /* Outlook */},
    {K::kOtherProgramNotes, 324 /* Other */},
    {K::kEarthLinkNotes, 323 /* EarthLink TotalAccess */},
    {K::kHotmailSettings, 325 /* Hotmail */},
    {K::kYahooSettings, 326 /* Yahoo */},
    {K::kOtherComputer, 1627 /* Set up the card on a different computer */},
    {K::kBannerHelp, 3018 /* Banner Ad - Help */},
};

}  // namespace

void RegisterOnlinePanels(PanelRegistry& registry, OnlineServices& online) {
  registry.Register({.kind = K::kSignIn,
                     .captionTextId = 211 /* Existing account... */,
                     .build = [&online](QWidget* host) -> HostedPanel* {
                       // The panel is parented to the host widget the registry passes in.
                       return new SignInPanel(online, host);
                     }});
  // One factory serves two kinds; the panel tells them apart by the kind it later receives in
  // InitialisePanel.
  const auto reminder = [&online](QWidget* host) -> HostedPanel* {
    return new PasswordReminderPanel(online, host);
  };
  registry.Register({.kind = K::kSetReminderAddress,
                     .captionTextId = 187 /* Password Reminder */,
                     .build = reminder});
  // kTextCut drops the caption from its first "..." on, so "Send me my password..." is shown
  // without the dots.
  registry.Register({.kind = K::kSendPassword,
                     .captionTextId = 189 /* Send me my password... */,
                     .captionRule = CaptionRule::kTextCut,
                     .build = reminder});
  registry.Register(
      {.kind = K::kDeployOptions,
       .captionTextId = 2084 /* Preview the card */,
       .placement = PanelPlacement::kBesideMainWindow,
       .build = [&online](QWidget* host) -> HostedPanel* {
         // The PopupHost is looked up when the panel is built, and the actions hold it by
         // reference afterwards.
         PopupHost& popup = online.Popup();
         DeployOptionsPanel::HostActions actions;
         // Deploying is not done by the panel itself: it asks the host to start the upload-image
         // kind through its action timer.
         actions.startDeploy = [&popup] { popup.StartActionTimer(PanelKind::kUploadCardImage); };
         // Closes the panel with kNone as the following kind.
         actions.close = [&popup] { popup.ClosePanel(false, PanelKind::kNone); };
         return new DeployOptionsPanel(online.Document(), online.Interface(), online.Pages(),
                                       online.Account(), std::move(actions), host);
       }});
  registry.Register({.kind = K::kDeployBanner,
                     .captionTextId = 3001 /* Preview the banner */,
                     .placement = PanelPlacement::kBesideMainWindow,
                     .build = [&online](QWidget* host) -> HostedPanel* {
                       PopupHost& popup = online.Popup();
                       RequestEngine& engine = online.Engine();
                       DeployBannerPanel::HostActions actions;
                       actions.startDeploy = [&popup] {
                         popup.StartActionTimer(PanelKind::kBannerImageProgress);
                       };
                       // Apply goes straight to the request engine's banner description request,
                       // not through the pop-up host.
                       actions.apply = [&engine] { engine.StartBannerDescription(); };
                       actions.close = [&popup] { popup.ClosePanel(false, PanelKind::kNone); };
                       return new DeployBannerPanel(online.Document(), online.Interface(),
                                                    online.Pages(), online.Account(),
                                                    std::move(actions), host);
                     }});
}

void RegisterTemplatePanels(PanelRegistry& registry, OnlineServices& online,
                            std::function<bool()> templateHandlerRegistered) {
  registry.Register({.kind = K::kSelectTemplate,
                     .captionTextId = 1570 /* Select a template */,
                     .placement = PanelPlacement::kBesideMainWindow,
                     .build = [&online, registered = std::move(templateHandlerRegistered)](
                                  QWidget* host) -> HostedPanel* {
                       PopupHost& popup = online.Popup();
                       SelectTemplatePanel::HostActions actions;
                       actions.hide = [&popup] { popup.HideWindow(); };
                       actions.close = [&popup] { popup.ClosePanel(false, PanelKind::kNone); };
                       actions.showInstallWindow = [&popup] {
                         popup.StartActionTimer(PanelKind::kInstall);
                       };
                       actions.templateHandlerRegistered = registered;
                       return new SelectTemplatePanel(online.Interface(),
                                                      online.Document().Preferences().windowColours,
                                                      std::move(actions), host);
                     }});
}

void RegisterMailPanels(PanelRegistry& registry, MailServices& mail) {
  // One registration per table entry; all three settings kinds share the same build lambda shape.
  for (const CaptionedKind& window : kSettingsWindows)
    registry.Register({.kind = window.kind,
                       .captionTextId = window.captionTextId,
                       .build = [&mail](QWidget* host) -> HostedPanel* {
                         return new ModifySettingsPanel(mail, host);
                       }});
  for (const CaptionedKind& window : kNoteWindows)
    registry.Register({.kind = window.kind,
                       .captionTextId = window.captionTextId,
                       .build = [&mail](QWidget* host) -> HostedPanel* {
                         return new ModifyNotePanel(mail, host);
                       }});
  // The template editors are captioned with their signature file's name.
  const auto templateEditor = [&mail](QWidget* host) -> HostedPanel* {
    return new SignatureTemplatePanel(mail, host);
  };
  // No caption text id is set: with kComputed the caption comes from computeCaption, which reads
  // the signature path each time it is called, so it follows later path changes.
  registry.Register({.kind = K::kSignatureExpress,
                     .captionRule = CaptionRule::kComputed,
                     .build = templateEditor,
                     .computeCaption = [&mail] {
                       return std::string(FileNameOf(mail.Signature().ExpressSignaturePath));
                     }});
  registry.Register({.kind = K::kSignatureOutlook,
                     .captionRule = CaptionRule::kComputed,
                     .build = templateEditor,
                     .computeCaption = [&mail] {
                       return std::string(FileNameOf(mail.Signature().OutlookSignaturePath));
                     }});
}

}  // namespace quelda

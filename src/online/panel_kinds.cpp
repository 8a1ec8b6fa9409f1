/*
 * Holds a fixed table that maps each numeric panel kind the pop-up host knows to the panel class
 * that shows it, a caption text id and a caption rule. It also holds three window flags: progress,
 * placed beside the main window, and maximise box. Four constexpr helpers fill the table in its
 * few distinct shapes. FindPanelKind scans the table, and PanelCaption turns an entry's text rule
 * into a caption string.
 */
#include "online/panel_kinds.h"

#include <array>

#include "text/lang.h"

namespace quelda {

namespace {

using R = CaptionRule;

// A plain panel: not a progress panel, centred, with the system menu alone.
constexpr PanelKindInfo P(int kind, const char* panelClass, int text, R rule = R::kText) {
  return {kind, panelClass, text, rule, false, false, false};
}
// Every progress kind is shown by ProgressPanel, whatever request it carries.
constexpr PanelKindInfo Progress(int kind, int text, R rule = R::kText) {
  return {kind, "ProgressPanel", text, rule, true, false, false};
}
constexpr PanelKindInfo Beside(int kind, const char* panelClass, int text) {
  return {kind, panelClass, text, R::kText, false, true, false};
}
// Preview kinds all share one class and one caption, and set both the beside and the maximise
// flags.
constexpr PanelKindInfo Preview(int kind) {
  return {kind, "InsertPicturePanel", 1499, R::kText, false, true, true};
}

// Kinds absent here, such as 3, yield no entry. If a kind appeared twice, the first entry would
// win in FindPanelKind.
constexpr std::array kPanelKinds = {
    P(1, "ColoursPanel", 142),
    P(2, "SignInPanel", 211),
    Progress(5, 252),
    Progress(7, 212),
    Progress(8, 309),
    Progress(9, 309),
    P(11, "SignatureTemplatePanel", 0, R::kSignatureFile),
    P(12, "SignatureTemplatePanel", 0, R::kSignatureFile),
    P(32, "InstallPanel", 595),
    P(34, "GraphicsHelpPanel", 600),
    P(35, "IntroductionHelpPanel", 800),
    P(36, "AboutPanel", 199),
    P(38, "InstallPanel", 595),
    P(39, "ModifySettingsPanel", 321),
    P(40, "ModifySettingsPanel", 322),
    P(41, "PasswordReminderPanel", 187),
    P(42, "PasswordReminderPanel", 189, R::kTextCut),
    Progress(43, 188, R::kTextCut),
    Progress(44, 189, R::kTextCut),
    Progress(45, 1545),
    Progress(46, 1545),
    P(51, "ModifyNotePanel", 321),
    P(52, "ModifyNotePanel", 322),
    P(53, "ModifyNotePanel", 324),
    P(54, "ModifySettingsPanel", 323),
    P(55, "ModifyNotePanel", 323),
    P(56, "ModifyNotePanel", 325),
    Beside(59, "DesignTutorialPanel", 1210),
    Preview(60),
    Preview(61),
    P(62, "InstallPanel", 595),
    Beside(63, "TemplateChooserPanel", 1570),
    Beside(64, "PrintPanel", 1700),
    Progress(66, 1700),
    Beside(67, "DeployOptionsPanel", 2084),
    P(76, "ModifyNotePanel", 326),
    Preview(77),
    Beside(79, "DesignTutorialPanel", 1210),
    Beside(80, "EmailTutorialPanel", 1210),
    Beside(81, "EmailTutorialPanel", 1210),
    P(84, "ModifyNotePanel", 1627),
    Beside(85, "BannerOptionsPanel", 3001),
    Progress(86, 0, R::kUnchanged),
    P(87, "ModifyNotePanel", 3018),
    Beside(88, "GroupMemberPanel", 3101),
    Beside(89, "GroupMemberPanel", 3103),
};

}  // namespace

// Linear scan in table order; returns a copy of the first matching entry.
std::optional<PanelKindInfo> FindPanelKind(int kind) {
  for (const PanelKindInfo& info : kPanelKinds)
    if (info.kind == kind) return info;
  return std::nullopt;
}

std::string PanelCaption(const PanelKindInfo& info, const TextTable& texts) {
  // kSignatureFile and kUnchanged captions are left to the caller, so an empty string comes back
  // for them.
  if (info.captionRule != CaptionRule::kText && info.captionRule != CaptionRule::kTextCut)
    return {};
  std::string caption = texts.LookupText(info.captionTextId);
  if (info.captionRule == CaptionRule::kTextCut) {
    // With no "..." present, the caption is kept whole; kind 42's "Send me my password..." becomes
    // "Send me my password".
    if (const std::size_t dots = caption.find("..."); dots != std::string::npos)
      caption.resize(dots);
  }
  return caption;
}

}  // namespace quelda

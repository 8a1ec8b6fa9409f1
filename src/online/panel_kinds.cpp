#include "online/panel_kinds.h"

#include <array>

#include "text/lang.h"

namespace quelda {

namespace {

using R = CaptionRule;

constexpr PanelKindInfo P(int kind, const char* panelClass, int text, R rule = R::kText) {
  return {kind, panelClass, text, rule, false, false, false};
}
constexpr PanelKindInfo Progress(int kind, int text, R rule = R::kText) {
  return {kind, "TProgress1", text, rule, true, false, false};
}
constexpr PanelKindInfo Beside(int kind, const char* panelClass, int text) {
  return {kind, panelClass, text, R::kText, false, true, false};
}
constexpr PanelKindInfo Preview(int kind) {
  return {kind, "TInspict1", 1499, R::kText, false, true, true};
}

constexpr std::array kPanelKinds = {
    P(1, "TColors1", 142),
    P(2, "TDownload1", 211),
    Progress(5, 252),
    Progress(7, 212),
    Progress(8, 309),
    Progress(9, 309),
    P(11, "TTemplate1", 0, R::kSignatureFile),
    P(12, "TTemplate1", 0, R::kSignatureFile),
    P(32, "TInstall1", 595),
    P(34, "Thelp1", 600),
    P(35, "Thelp2", 800),
    P(36, "Tabout1", 199),
    P(38, "TInstall1", 595),
    P(39, "TModify1", 321),
    P(40, "TModify1", 322),
    P(41, "TPassHelp1", 187),
    P(42, "TPassHelp1", 189, R::kTextCut),
    Progress(43, 188, R::kTextCut),
    Progress(44, 189, R::kTextCut),
    Progress(45, 1545),
    Progress(46, 1545),
    P(51, "TModifyNote1", 321),
    P(52, "TModifyNote1", 322),
    P(53, "TModifyNote1", 324),
    P(54, "TModify1", 323),
    P(55, "TModifyNote1", 323),
    P(56, "TModifyNote1", 325),
    Beside(59, "TTutor1", 1210),
    Preview(60),
    Preview(61),
    P(62, "TInstall1", 595),
    Beside(63, "TselTempl1", 1570),
    Beside(64, "TPrint1", 1700),
    Progress(66, 1700),
    Beside(67, "TDeploy1", 2084),
    P(76, "TModifyNote1", 326),
    Preview(77),
    Beside(79, "TTutor1", 1210),
    Beside(80, "TTutor2", 1210),
    Beside(81, "TTutor2", 1210),
    P(84, "TModifyNote1", 1627),
    Beside(85, "TDeployBanner1", 3001),
    Progress(86, 0, R::kUnchanged),
    P(87, "TModifyNote1", 3018),
    Beside(88, "TManageModify1", 3101),
    Beside(89, "TManageModify1", 3103),
};

}  // namespace

std::optional<PanelKindInfo> FindPanelKind(int kind) {
  for (const PanelKindInfo& info : kPanelKinds)
    if (info.kind == kind) return info;
  return std::nullopt;
}

std::string PanelCaption(const PanelKindInfo& info, const TLang& texts) {
  if (info.captionRule != CaptionRule::kText && info.captionRule != CaptionRule::kTextCut)
    return {};
  std::string caption = texts.LookupText(info.captionTextId);
  if (info.captionRule == CaptionRule::kTextCut) {
    if (const std::size_t dots = caption.find("..."); dots != std::string::npos)
      caption.resize(dots);
  }
  return caption;
}

}  // namespace quelda

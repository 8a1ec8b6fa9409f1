#pragma once

namespace quelda::install_names {

// The names under which the program installs itself. The product name is fixed here, not looked
// up in the text table, so that an edition with another title still finds and removes what an
// earlier install wrote.
inline constexpr const char* kProductName = "Zindral";
inline constexpr const char* kCompanyFolder = "Ostrevik Systems";
inline constexpr const char* kExecutableName = "quelda";
inline constexpr const char* kIconFileName = "quelda.png";
inline constexpr const char* kIconName = "quelda";  // in the hicolor theme

// Two desktop entries: the menu entry opens cards, the hidden one takes templates.
inline constexpr const char* kCardsEntryId = "quelda.desktop";
inline constexpr const char* kTemplatesEntryId = "quelda-template.desktop";
// The copy of the menu entry on the desktop.
inline constexpr const char* kDesktopShortcutName = "Zindral.desktop";
// The shared-mime-info package that names the two file types.
inline constexpr const char* kMimePackageName = "quelda.xml";

inline constexpr const char* kCardType = "application/x-quelda";
inline constexpr const char* kTemplateType = "application/x-quelda-template";

}  // namespace quelda::install_names

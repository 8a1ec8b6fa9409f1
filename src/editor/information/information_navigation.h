#pragma once

#include "document/editor_preferences.h"

namespace quelda {

// The walk through the information pages, kept in the document holder's navigation state: the
// section (1 My Name, 2 Business, 3 Personal, 4 Miscellaneous), the tab of each of the two
// sections with tabs, and the page number that follows from them.

inline constexpr int kMyNameSection = 1;
inline constexpr int kBusinessSection = 2;
inline constexpr int kPersonalSection = 3;
inline constexpr int kMiscellaneousSection = 4;
inline constexpr int kTabCount = 4;
// The Miscellaneous section's own page number, which the page number never takes from it.
inline constexpr int kMiscellaneousPage = 10;

// The tab of the current section (1 when the section has no tabs).
int CurrentTab(const PageNavigation& navigation);
// Recomputes the page number from the section and tab; the Miscellaneous section leaves it.
void UpdatePageNumber(PageNavigation& navigation);
void SetSection(PageNavigation& navigation, int section);
// Sets the tab of the current section (Business or Personal).
void SetTab(PageNavigation& navigation, int tab);
// My Name, then every tab of Business, then every tab of Personal. False at the end, and in the
// Miscellaneous section, which is reached only by its own button.
bool NextPage(PageNavigation& navigation);
bool PreviousPage(PageNavigation& navigation);
// Sets the section and tab from a page number (1 to 9, 10 the Miscellaneous section); other
// numbers change nothing.
void GoToPage(PageNavigation& navigation, int page);

}  // namespace quelda

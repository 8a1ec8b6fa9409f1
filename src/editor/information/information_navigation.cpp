/*
 * Moves through the information pages by editing a PageNavigation record: a section, a tab for
 * Business and one for Personal, and a page number derived from them. Every change of section or
 * tab goes through UpdatePageNumber, so the page number stays in step; GoToPage sets the page
 * directly instead. My Name is page 1, Business tabs are pages 2 to 5 and Personal tabs pages 6 to
 * 9; the Miscellaneous section keeps whatever page number it had.
 */
#include "editor/information/information_navigation.h"

namespace quelda {

namespace {

bool HasTabs(int section) { return section == kBusinessSection || section == kPersonalSection; }

// Gives the Business tab for every section other than Personal, so callers check HasTabs first.
int& TabOf(PageNavigation& navigation) {
  return navigation.section == kPersonalSection ? navigation.personalTab : navigation.businessTab;
}

}  // namespace

int CurrentTab(const PageNavigation& navigation) {
  if (navigation.section == kBusinessSection) return navigation.businessTab;
  if (navigation.section == kPersonalSection) return navigation.personalTab;
  return 1;
}

void UpdatePageNumber(PageNavigation& navigation) {
  switch (navigation.section) {
    case kMyNameSection:
      navigation.page = 1;
      break;
    case kBusinessSection:
      // Business tab 3, for example, gives page 4, and Personal tab 2 gives 5 + 2 = 7.
      navigation.page = 1 + navigation.businessTab;
      break;
    case kPersonalSection:
      navigation.page = 5 + navigation.personalTab;
      break;
    default:
      break;
  }
}

void SetSection(PageNavigation& navigation, int section) {
  // Out-of-range sections change nothing.
  if (section < kMyNameSection || section > kMiscellaneousSection) return;
  navigation.section = section;
  UpdatePageNumber(navigation);
}

void SetTab(PageNavigation& navigation, int tab) {
  if (!HasTabs(navigation.section) || tab < 1 || tab > kTabCount) return;
  TabOf(navigation) = tab;
  UpdatePageNumber(navigation);
}

bool NextPage(PageNavigation& navigation) {
  if (navigation.section == kMyNameSection) {
    navigation.section = kBusinessSection;
    // From My Name the next page is always Business tab 1, page 2, whatever tab Business had.
    navigation.businessTab = 1;
  } else if (HasTabs(navigation.section) && TabOf(navigation) < kTabCount) {
    ++TabOf(navigation);
  } else if (navigation.section == kBusinessSection) {
    navigation.section = kPersonalSection;
    navigation.personalTab = 1;
  } else {
    return false;
  }
  UpdatePageNumber(navigation);
  return true;
}

bool PreviousPage(PageNavigation& navigation) {
  // Nothing comes before My Name, and the Miscellaneous section is not on the walk.
  if (!HasTabs(navigation.section)) return false;
  if (TabOf(navigation) > 1) {
    --TabOf(navigation);
  } else if (navigation.section == kBusinessSection) {
    navigation.section = kMyNameSection;
  } else {
    // Personal tab 1 goes back to Business tab 4, page 5.
    navigation.section = kBusinessSection;
    navigation.businessTab = kTabCount;
  }
  UpdatePageNumber(navigation);
  return true;
}

void GoToPage(PageNavigation& navigation, int page) {
  if (page == 1) {
    navigation.section = kMyNameSection;
  } else if (page >= 2 && page <= 5) {
    navigation.section = kBusinessSection;
    // Page 4, for example, becomes Business tab 3.
    navigation.businessTab = page - 1;
  } else if (page >= 6 && page <= 9) {
    navigation.section = kPersonalSection;
    navigation.personalTab = page - 5;
  } else if (page == kMiscellaneousPage) {
    navigation.section = kMiscellaneousSection;
    // Returns before the page is set, so the page number keeps its old value.
    return;
  } else {
    return;
  }
  navigation.page = page;
}

}  // namespace quelda

/*
 * Holds raw pointers to the menus and items of the main menu bar, each null until the
 * menu-building code creates it and never deleted through this struct. Commands, caption passes
 * and enable or visibility updates use these pointers to reach an item directly instead of
 * searching the bar. The caption list records which items take their text from the text table.
 * Items left out of it, such as the reopen slots, the fifth e-mail set-up items and the
 * fixed-caption menus, get their text elsewhere.
 */
#pragma once

#include <array>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace quelda {

// The items of the main window's menu bar that commands, captions and states reach, named after
// what they are. Captions come from the text table (MainMenuBar::SetCaptions).
struct MainMenus {
  QMenu* file = nullptr;
  QMenu* fileNew = nullptr;
  QMenu* newCard = nullptr;
  QAction* newBlank = nullptr;
  QAction* newSelectTemplate = nullptr;
  QAction* newBackground = nullptr;
  QAction* newBanner = nullptr;
  QAction* open = nullptr;
  QMenu* reopen = nullptr;
  // The eight reopen slots carry no text id: RebuildReopenMenu fills their captions from the
  // reopen list, with slot n at index n - 1.
  std::array<QAction*, 8> reopenItems{};
  QAction* save = nullptr;
  QAction* saveAs = nullptr;
  QAction* close = nullptr;
  QAction* print = nullptr;
  QAction* exportCard = nullptr;
  QAction* exit = nullptr;

  QMenu* edit = nullptr;
  QAction* undo = nullptr;
  QAction* redo = nullptr;

  QMenu* templates = nullptr;
  QAction* templateOpen = nullptr;
  QAction* templateSave = nullptr;
  QAction* templateSaveAs = nullptr;
  QAction* templateSelect = nullptr;
  QMenu* deployPrivate = nullptr;
  QAction* privateVariable = nullptr;
  QAction* privateUserUnits = nullptr;
  QAction* privateFixed = nullptr;
  QAction* showPrivate = nullptr;

  QMenu* window = nullptr;
  QMenu* text = nullptr;
  QAction* textSmall = nullptr;
  QAction* textMedium = nullptr;
  QAction* textLarge = nullptr;
  QAction* colours = nullptr;
  QAction* stayOnTop = nullptr;
  QAction* showHints = nullptr;

  QMenu* tools = nullptr;
  QAction* snap = nullptr;
  QMenu* background = nullptr;
  QAction* backgroundClear = nullptr;
  QAction* backgroundResize = nullptr;
  QMenu* units = nullptr;
  QAction* inches = nullptr;
  QAction* millimetres = nullptr;
  QMenu* defaultFont = nullptr;
  QAction* asCurrentStyle = nullptr;
  QMenu* show = nullptr;
  QAction* positionCoordinates = nullptr;
  QAction* colourBlend = nullptr;

  QMenu* account = nullptr;
  QAction* signIn = nullptr;
  QMenu* passwordReminder = nullptr;
  QAction* setReminderAddress = nullptr;
  QAction* sendPassword = nullptr;
  QMenu* deployCard = nullptr;
  QAction* deployTheCard = nullptr;
  QAction* testInBrowser = nullptr;
  QAction* showPersonalPage = nullptr;
  QMenu* setupEmail = nullptr;
  // Five set-up items, one per panel kind. Only four have a text id, so the fifth gets a fixed
  // caption after each caption pass.
  std::array<QAction*, 5> setupEmailItems{};
  QMenu* signatureTemplate = nullptr;
  QAction* signatureExpress = nullptr;
  QAction* signatureOutlook = nullptr;
  QAction* newAccount = nullptr;
  QAction* signOut = nullptr;

  QMenu* banner = nullptr;
  QAction* bannerNew = nullptr;
  QAction* bannerDeploy = nullptr;
  QMenu* bannerEmail = nullptr;
  // Built like setupEmailItems and opening the same five panel kinds, but recording the banner
  // menu as the origin.
  std::array<QAction*, 5> bannerEmailItems{};
  QAction* bannerHelp = nullptr;

  QMenu* groupManager = nullptr;
  QAction* groupSignIn = nullptr;
  QAction* groupModifyUsers = nullptr;
  QAction* groupSignOut = nullptr;

  QMenu* search = nullptr;
  QAction* searchWebSite = nullptr;

  QMenu* help = nullptr;
  QAction* introduction = nullptr;
  QAction* graphicsMenu = nullptr;
  QAction* otherComputer = nullptr;
  QAction* helpBanner = nullptr;
  QMenu* tutorial = nullptr;
  QAction* tutorialDesign = nullptr;
  QAction* tutorialEmail = nullptr;
  QAction* visitWebSite = nullptr;
  QAction* helpWebSite = nullptr;
  QAction* about = nullptr;

  // An action placed directly on the menu bar rather than in a menu. It has a caption and is
  // visible only while signed in.
  QAction* signOutTop = nullptr;

  // Its captions are fixed strings outside the caption list, and the menu is hidden in every
  // edition.
  QMenu* development = nullptr;
  QAction* showTextIds = nullptr;
  QAction* exportTexts = nullptr;
  QAction* importTexts = nullptr;
  QAction* saveScreenImage = nullptr;

  // An item and the text that captions it; padded captions get a blank on each side.
  struct Caption {
    QAction* item;
    // Key into the text table. Items built with id 0 are never recorded here.
    int textId;
    bool padded;
  };
  // Filled in build order, so each caption pass sets every recorded item again from the text
  // table.
  std::vector<Caption> captions;
};

}  // namespace quelda

// The main window's menu bar as a table: one row per menu, item or separator, in the order they
// appear. The comment after each text number is its English text.
#include "base/program_version.h"
#include "controllers/panel_kind.h"
#include "shell/main_menu_bar.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/undo_step_texts.h"

namespace quelda {

namespace {

using M = MainMenus;
using C = MenuCommands;
using Row = MenuRow;

constexpr Row Top(Row::MenuSlot menu, int text, bool padded = true) {
  return {.kind = Row::Kind::kMenu, .menu = menu, .textId = text, .padded = padded};
}
constexpr Row FixedTop(Row::MenuSlot menu, const char* caption) {
  return {.kind = Row::Kind::kMenu, .menu = menu, .fixedCaption = caption};
}
constexpr Row Menu(Row::MenuSlot parent, Row::MenuSlot menu, int text) {
  return {.kind = Row::Kind::kMenu, .parent = parent, .menu = menu, .textId = text};
}
constexpr Row Item(Row::MenuSlot parent, Row::ItemSlot item, int text, Row::Command command) {
  return {.parent = parent, .item = item, .textId = text, .command = command};
}
constexpr Row Check(Row::MenuSlot parent, Row::ItemSlot item, int text, Row::Command command) {
  return {.parent = parent, .item = item, .textId = text, .command = command, .checkable = true};
}
constexpr Row Fixed(Row::MenuSlot parent, Row::ItemSlot item, const char* caption,
                    Row::Command command) {
  return {.parent = parent, .item = item, .fixedCaption = caption, .command = command};
}
constexpr Row With(Row::MenuSlot parent, Row::ItemSlot item, int text, Row::CommandWith command,
                   int argument) {
  return {
      .parent = parent, .item = item, .textId = text, .commandWith = command, .argument = argument};
}
constexpr Row Panel(Row::MenuSlot parent, Row::ItemSlot item, int text, PanelKind kind) {
  return With(parent, item, text, &C::ShowPanel, KindNumber(kind));
}
// An item of a list of like items (the e-mail programs); a text of 0 takes the fixed caption.
constexpr Row Listed(Row::MenuSlot parent, Row::ItemList list, int index, int text,
                     Row::CommandWith command, int argument, const char* caption = nullptr) {
  return {.parent = parent,
          .list = list,
          .listIndex = index,
          .textId = text,
          .fixedCaption = caption,
          .commandWith = command,
          .argument = argument};
}
constexpr Row Separator(Row::MenuSlot parent) {
  return {.kind = Row::Kind::kSeparator, .parent = parent};
}
constexpr Row Shortcut(Row row, const char* keys) {
  row.shortcut = keys;
  return row;
}

using K = PanelKind;

constexpr Row kRows[] = {
    // File
    Top(&M::file, 150 /* File */),
    Menu(&M::file, &M::fileNew, 151 /* New */),
    Menu(&M::fileNew, &M::newCard, 157 /* Card */),
    Item(&M::newCard, &M::newBlank, 166 /* Blank */, &C::NewBlank),
    Item(&M::newCard, &M::newSelectTemplate, 164 /* Select Template */, &C::NewFromTemplate),
    Item(&M::fileNew, &M::newBackground, 158 /* Background */, &C::ClearBackground),
    Item(&M::fileNew, &M::newBanner, 1630 /* Banner Ad */, &C::NewBanner),
    Item(&M::file, &M::open, 152 /* Open */, &C::Open),
    Menu(&M::file, &M::reopen, 1626 /* Reopen */),
    Shortcut(Item(&M::file, &M::save, 153 /* Save */, &C::Save), "Ctrl+S"),
    Item(&M::file, &M::saveAs, 154 /* Save As... */, &C::SaveAs),
    Item(&M::file, &M::close, 155 /* Close */, &C::Close),
    Separator(&M::file),
    Shortcut(Panel(&M::file, &M::print, 1600 /* Print... */, K::kPrint), "Ctrl+P"),
    Item(&M::file, &M::exportCard, 156 /* Export... */, &C::ExportCard),
    Separator(&M::file),
    Item(&M::file, &M::exit, 159 /* Exit */, &C::Exit),

    // Edit (its title is not in the text table; Undo and Redo name the edit they take back or do
    // again, MainMenuBar::ShowUndoState)
    FixedTop(&M::edit, " Edit "),
    Shortcut(Item(&M::edit, &M::undo, kTextUndo /* Undo */, &C::Undo), "Ctrl+Z"),
    Shortcut(Item(&M::edit, &M::redo, kTextRedo /* Redo */, &C::Redo), "Ctrl+Shift+Z; Ctrl+Y"),

    // Template
    Top(&M::templates, 160 /* Template */),
    Item(&M::templates, &M::templateOpen, 161 /* Open */, &C::OpenTemplate),
    Item(&M::templates, &M::templateSave, 162 /* Save */, &C::SaveTemplate),
    Item(&M::templates, &M::templateSaveAs, 163 /* Save As... */, &C::SaveTemplateAs),
    Panel(&M::templates, &M::templateSelect, 164 /* Select Template */, K::kSelectTemplate),
    Menu(&M::templates, &M::deployPrivate, 165 /* Deploy Private Template */),
    Item(&M::deployPrivate, &M::privateVariable, 1601 /* Variable size */,
         &C::DeployVariableSizeTemplate),
    Item(&M::deployPrivate, &M::privateUserUnits, 1602 /* User-units size */,
         &C::DeployUserUnitsTemplate),
    Item(&M::deployPrivate, &M::privateFixed, 1603 /* Fixed size */, &C::DeployFixedSizeTemplate),
    Item(&M::templates, &M::showPrivate, 167 /* Show Private Template */, &C::ShowPrivateTemplate),

    // Window
    Top(&M::window, 170 /* Window */),
    Menu(&M::window, &M::text, 171 /* Text */),
    {.parent = &M::text,
     .item = &M::textSmall,
     .textId = 172 /* Small */,
     .commandWith = &C::TextSize,
     .argument = MainWindow::kSmallTextSize,
     .checkable = true},
    {.parent = &M::text,
     .item = &M::textMedium,
     .textId = 173 /* Medium */,
     .commandWith = &C::TextSize,
     .argument = MainWindow::kMediumTextSize,
     .checkable = true},
    {.parent = &M::text,
     .item = &M::textLarge,
     .textId = 174 /* Large */,
     .commandWith = &C::TextSize,
     .argument = MainWindow::kLargeTextSize,
     .checkable = true},
    Panel(&M::window, &M::colours, 178 /* Colors... */, K::kWindowColours),
    Check(&M::window, &M::stayOnTop, 1624 /* Stay on top */, &C::StayOnTop),
    Check(&M::window, &M::showHints, 1625 /* Show hints */, &C::ShowHints),

    // Tools
    Top(&M::tools, 180 /* Tools */),
    Item(&M::tools, &M::snap, 181 /* Snap */, &C::Snap),
    Menu(&M::tools, &M::background, 182 /* Background */),
    Item(&M::background, &M::backgroundClear, 2520 /* Clear */, &C::ClearBackground),
    Item(&M::background, &M::backgroundResize, 2521 /* Resize */, &C::ResizeBackground),
    Menu(&M::tools, &M::units, 183 /* Units */),
    Check(&M::units, &M::inches, 1742 /* Inches */, &C::UseInches),
    Check(&M::units, &M::millimetres, 1743 /* Millimeters */, &C::UseMillimetres),
    Menu(&M::tools, &M::defaultFont, 1610 /* Default font */),
    Item(&M::defaultFont, &M::asCurrentStyle, 1612 /* As the current style */,
         &C::DefaultFontFromCurrentStyle),
    Menu(&M::tools, &M::show, 1620 /* Show */),
    Check(&M::show, &M::positionCoordinates, 1621 /* Position coordinates */,
          &C::ShowPositionCoordinates),
    Check(&M::show, &M::colourBlend, 1622 /* Color blend */, &C::ShowColourBlend),

    // My Account
    Top(&M::account, 190 /* My Account */),
    Panel(&M::account, &M::signIn, 191 /* Sign In... */, K::kSignIn),
    Menu(&M::account, &M::passwordReminder, 187 /* Password Reminder */),
    Panel(&M::passwordReminder, &M::setReminderAddress, 188 /* Set the e-mail address... */,
          K::kSetReminderAddress),
    Panel(&M::passwordReminder, &M::sendPassword, 189 /* Send me my password... */,
          K::kSendPassword),
    Menu(&M::account, &M::deployCard, 203 /* Deploy the Card */),
    Item(&M::deployCard, &M::deployTheCard, 304 /* Deploy the card */, &C::DeployCard),
    Item(&M::deployCard, &M::testInBrowser, 305 /* Test the card in a browser */,
         &C::TestInBrowser),
    Item(&M::deployCard, &M::showPersonalPage, 306 /* Show personal Web page */,
         &C::ShowPersonalPage),
    Menu(&M::account, &M::setupEmail, 204 /* Setup Email */),
    Listed(&M::setupEmail, &M::setupEmailItems, 0, 321 /* Outlook Express */,
           &C::SetUpEmailFromAccountMenu, KindNumber(K::kOutlookExpressSettings)),
    Listed(&M::setupEmail, &M::setupEmailItems, 1, 322 /* Outlook */, &C::SetUpEmailFromAccountMenu,
           KindNumber(K::kOutlookSettings)),
    Listed(&M::setupEmail, &M::setupEmailItems, 2, 323 /* EarthLink TotalAccess */,
           &C::SetUpEmailFromAccountMenu, KindNumber(K::kEarthLinkSettings)),
    Listed(&M::setupEmail, &M::setupEmailItems, 3, 325 /* Hotmail */, &C::SetUpEmailFromAccountMenu,
           KindNumber(K::kHotmailSettings)),
    Listed(&M::setupEmail, &M::setupEmailItems, 4, 0, &C::SetUpEmailFromAccountMenu,
           KindNumber(K::kYahooSettings), "Yahoo"),
    Menu(&M::account, &M::signatureTemplate, 205 /* Signature Template */),
    Panel(&M::signatureTemplate, &M::signatureExpress, 321 /* Outlook Express */,
          K::kSignatureExpress),
    Panel(&M::signatureTemplate, &M::signatureOutlook, 322 /* Outlook */, K::kSignatureOutlook),
    Separator(&M::account),
    Item(&M::account, &M::newAccount, 194 /* New Account... */, &C::NewAccount),
    Item(&M::account, &M::signOut, 195 /* Sign Out */, &C::SignOut),

    // Banner Ad
    Top(&M::banner, 1630 /* Banner Ad */, false),
    Item(&M::banner, &M::bannerNew, 1631 /* New */, &C::NewBanner),
    Item(&M::banner, &M::bannerDeploy, 1632 /* Deploy */, &C::DeployBanner),
    Menu(&M::banner, &M::bannerEmail, 1633 /* Email setup */),
    Listed(&M::bannerEmail, &M::bannerEmailItems, 0, 321 /* Outlook Express */,
           &C::SetUpEmailFromBannerMenu, KindNumber(K::kOutlookExpressSettings)),
    Listed(&M::bannerEmail, &M::bannerEmailItems, 1, 322 /* Outlook */,
           &C::SetUpEmailFromBannerMenu, KindNumber(K::kOutlookSettings)),
    Listed(&M::bannerEmail, &M::bannerEmailItems, 2, 323 /* EarthLink TotalAccess */,
           &C::SetUpEmailFromBannerMenu, KindNumber(K::kEarthLinkSettings)),
    Listed(&M::bannerEmail, &M::bannerEmailItems, 3, 325 /* Hotmail */,
           &C::SetUpEmailFromBannerMenu, KindNumber(K::kHotmailSettings)),
    Listed(&M::bannerEmail, &M::bannerEmailItems, 4, 0, &C::SetUpEmailFromBannerMenu,
           KindNumber(K::kYahooSettings), "Yahoo"),
    Panel(&M::banner, &M::bannerHelp, 1634 /* Help */, K::kBannerHelp),

    // Group Manager (captions not in the text table)
    FixedTop(&M::groupManager, "Group Manager"),
    {.parent = &M::groupManager,
     .item = &M::groupSignIn,
     .fixedCaption = "Sign In",
     .commandWith = &C::ShowPanel,
     .argument = KindNumber(K::kSignIn)},
    Fixed(&M::groupManager, &M::groupModifyUsers, "Modify Users", &C::ModifyUsers),
    Fixed(&M::groupManager, &M::groupSignOut, "Sign Out", &C::SignOut),

    // Search
    Top(&M::search, 3222 /* Search */, false),
    Item(&M::search, &M::searchWebSite, 3223 /* the web site's name */, &C::OpenWebSite),

    // Help
    Top(&M::help, 196 /* Help */),
    Panel(&M::help, &M::introduction, 197 /* Introduction... */, K::kIntroduction),
    Panel(&M::help, &M::graphicsMenu, 198 /* Graphics Menu... */, K::kGraphicsMenu),
    Panel(&M::help, &M::otherComputer, 1627 /* Set up the card on a different computer */,
          K::kOtherComputer),
    Panel(&M::help, &M::helpBanner, 1630 /* Banner Ad */, K::kBannerHelp),
    Menu(&M::help, &M::tutorial, 1210 /* Tutorial */),
    Panel(&M::tutorial, &M::tutorialDesign, 1252 /* Design and Graphics */, K::kTutorialDesign),
    Panel(&M::tutorial, &M::tutorialEmail, 1253 /* Email Functionality */, K::kTutorialEmail),
    Separator(&M::help),
    Item(&M::help, &M::visitWebSite, 3203 /* Visit our Web site */, &C::OpenServerRoot),
    Item(&M::help, &M::helpWebSite, 3223 /* the web site's name */, &C::OpenWebSite),
    Panel(&M::help, &M::about, 199 /* About */, K::kAbout),

    // Sign Out on the bar itself, captioned while signed in
    Item(nullptr, &M::signOutTop, 0, &C::SignOut),

    // Development (hidden)
    FixedTop(&M::development, "  [ for development only, ver." QUELDA_VERSION "]   "),
    {.parent = &M::development,
     .item = &M::showTextIds,
     .fixedCaption = "show text IDs",
     .command = &C::ShowTextIds,
     .checkable = true},
    Fixed(&M::development, &M::exportTexts, "Export text...", &C::ExportTexts),
    Fixed(&M::development, &M::importTexts, "Import text...", &C::ImportTexts),
    Fixed(&M::development, &M::saveScreenImage, "Save screen image...", &C::SaveScreenImage),
};

}  // namespace

std::span<const MenuRow> MainMenuRows() { return kRows; }

}  // namespace quelda

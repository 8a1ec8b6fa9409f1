// The menu bar: its items, their captions from the text table, the edition's visibility rules,
// the sign-in and document states and the reopen list.
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "document/card_document.h"
#include "document/object_ids.h"
#include "editor/canvas/card_canvas.h"
#include "editor/picture/picture_import.h"
#include "editor/style/style_bar.h"
#include "panels/ui_colours.h"
#include "shell/main_window.h"
#include "shell/main_window_panels.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextSignOut = 195;
constexpr int kTextSelectTemplate = 164;
constexpr int kTextBannerAd = 1630;
constexpr int kTextOutlookExpress = 321;
constexpr int kTextOutlook = 322;
constexpr int kTextWebSite = 3223;
constexpr const char* kYahooCaption = "Yahoo";
constexpr const char* kDevelopmentCaption = "  [ for development only, ver.1.3.8]   ";

// Panel kinds of the e-mail set-up items, in menu order: Outlook Express, Outlook, EarthLink
// TotalAccess, Hotmail, Yahoo.
constexpr std::array<int, 5> kEmailSetupKinds = {
    panel_kind::kOutlookExpressSettings, panel_kind::kOutlookSettings,
    panel_kind::kEarthLinkSettings, panel_kind::kHotmailSettings, panel_kind::kYahooSettings};
// Only four text ids for five set-up items. The build loops give the fifth item id 0, so AddItem
// leaves it out of the caption list and SetMenuCaptions writes kYahooCaption into it.
constexpr std::array<int, 4> kEmailSetupTexts = {kTextOutlookExpress, kTextOutlook, 323, 325};

// "&" marks a mnemonic in a Qt caption; the texts mean the character itself.
QString MenuText(const std::string& text) {
  // Example: a text "A & B" becomes "A && B", which Qt shows as "A & B" with no underlined letter.
  QString caption = ShownText(text);
  caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return caption;
}

}  // namespace

QMenu* TForm1::AddTopMenu(int textId, bool padded) {
  // The menu starts without a caption. The entry recorded here lets SetMenuCaptions fill it, as "
  // text " when padded, and fill it again on every later caption pass.
  QMenu* menu = menuBar()->addMenu(QString());
  menus_.captions.push_back({menu->menuAction(), textId, padded});
  return menu;
}

QMenu* TForm1::AddSubmenu(QMenu* menu, int textId) {
  // Submenus are never padded.
  QMenu* submenu = menu->addMenu(QString());
  menus_.captions.push_back({submenu->menuAction(), textId, false});
  return submenu;
}

QAction* TForm1::AddItem(QMenu* menu, int textId, void (TForm1::*command)()) {
  QAction* item = menu->addAction(QString());
  // Id 0 means the caller sets the caption itself, so nothing is recorded. A null command leaves
  // the item unconnected for the caller to connect.
  if (textId) menus_.captions.push_back({item, textId, false});
  // The member-function pointer is captured by value and called on this window each time the item
  // triggers.
  if (command) connect(item, &QAction::triggered, this, [this, command] { (this->*command)(); });
  return item;
}

QAction* TForm1::AddPanelItem(QMenu* menu, int textId, int panelKind) {
  // Passes a null command so the only connection is the one below, which shows the panel of the
  // given kind.
  QAction* item = AddItem(menu, textId, nullptr);
  connect(item, &QAction::triggered, this, [this, panelKind] { ShowPanel(panelKind); });
  return item;
}

void TForm1::BuildMenus() {
  // Each build step appends its top menus to the bar, so this call order is the menus'
  // left-to-right order. BuildOtherMenus adds everything after the banner menu.
  BuildFileMenu();
  BuildTemplateMenu();
  BuildWindowMenu();
  BuildToolsMenu();
  BuildAccountMenu();
  BuildBannerMenu();
  BuildOtherMenus();
}

void TForm1::BuildFileMenu() {
  MainMenus& m = menus_;
  m.file = AddTopMenu(150, true);
  m.fileNew = AddSubmenu(m.file, 151);
  m.newCard = AddSubmenu(m.fileNew, 157);
  m.newBlank = AddItem(m.newCard, 166, &TForm1::NewBlankClick);
  m.newSelectTemplate = AddItem(m.newCard, kTextSelectTemplate, nullptr);
  connect(m.newSelectTemplate, &QAction::triggered, this, [this] {
    // The template choice opens only when ConfirmDiscard agrees; otherwise the item does nothing.
    if (ConfirmDiscard()) ShowPanel(panel_kind::kSelectTemplate);
  });
  // Runs the same ClearBackground command as the Tools background item. SetDocumentState enables
  // it only while the card has a background picture.
  m.newBackground = AddItem(m.fileNew, 158, &TForm1::ClearBackground);
  m.newBanner = AddItem(m.fileNew, kTextBannerAd, &TForm1::NewBannerClick);
  m.open = AddItem(m.file, 152, &TForm1::OpenClick);
  m.reopen = AddSubmenu(m.file, 1626);
  // Item index i reopens slot i + 1, so the third item calls ReopenFile(3). These items have no
  // text id because RebuildReopenMenu captions them.
  for (std::size_t i = 0; i < m.reopenItems.size(); ++i) {
    m.reopenItems[i] = m.reopen->addAction(QString());
    connect(m.reopenItems[i], &QAction::triggered, this, [this, i] { ReopenFile(i + 1); });
  }
  m.save = AddItem(m.file, 153, nullptr);
  connect(m.save, &QAction::triggered, this, [this] { SaveDocument(); });
  m.save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
  m.saveAs = AddItem(m.file, 154, nullptr);
  connect(m.saveAs, &QAction::triggered, this, [this] { SaveDocumentAs(); });
  m.close = AddItem(m.file, 155, &TForm1::CloseDocument);
  m.file->addSeparator();
  m.print = AddPanelItem(m.file, 1600, panel_kind::kPrint);
  m.print->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
  // Export (image export) opens its own dialog; it is enabled by the first change.
  m.exportCard = AddItem(m.file, 156, nullptr);
  connect(m.exportCard, &QAction::triggered, this, [this] { ExportCard(*this); });
  // SetDocumentState's unmodified branch leaves this item as it is, so once enabled it stays
  // enabled.
  m.exportCard->setEnabled(false);
  m.file->addSeparator();
  m.exit = AddItem(m.file, 159, &TForm1::ExitClick);
}

void TForm1::BuildTemplateMenu() {
  MainMenus& m = menus_;
  m.templates = AddTopMenu(160, true);
  m.templateOpen = AddItem(m.templates, 161, nullptr);
  m.templateSave = AddItem(m.templates, 162, nullptr);
  m.templateSaveAs = AddItem(m.templates, 163, nullptr);
  m.templateSelect = AddPanelItem(m.templates, kTextSelectTemplate, panel_kind::kSelectTemplate);
  m.deployPrivate = AddSubmenu(m.templates, 165);
  // Each private-template item first stores its size mode in the card under object_id::kSizeMode
  // and then opens the deploy panel. The three items differ only in that mode.
  const auto privateItem = [this](int textId, const char* sizeMode) {
    QAction* item = AddItem(menus_.deployPrivate, textId, nullptr);
    connect(item, &QAction::triggered, this, [this, sizeMode] {
      info_->SetObject(object_id::kSizeMode, sizeMode);
      ShowPanel(panel_kind::kDeployPrivateTemplate);
    });
    return item;
  };
  m.privateVariable = privateItem(1601, kSizeModeVariable);
  m.privateUserUnits = privateItem(1602, kSizeModeUserUnits);
  m.privateFixed = privateItem(1603, kSizeModeFixed);
  m.showPrivate = AddItem(m.templates, 167, nullptr);
}

void TForm1::BuildWindowMenu() {
  MainMenus& m = menus_;
  m.window = AddTopMenu(170, true);
  m.text = AddSubmenu(m.window, 171);
  auto* sizes = new QActionGroup(this);
  // A QActionGroup is exclusive by default, so checking one text size unchecks the others. The
  // lambda captures sizes and m by reference and is used only inside this function.
  const auto sizeItem = [&](int textId, int size) {
    QAction* item = AddItem(m.text, textId, nullptr);
    item->setCheckable(true);
    sizes->addAction(item);
    connect(item, &QAction::triggered, this, [this, size] { TextSizeClick(size); });
    return item;
  };
  m.textSmall = sizeItem(172, kSmallTextSize);
  m.textMedium = sizeItem(173, kMediumTextSize);
  m.textLarge = sizeItem(174, kLargeTextSize);
  m.colours = AddPanelItem(m.window, 178, panel_kind::kWindowColours);
  m.stayOnTop = AddItem(m.window, 1624, &TForm1::StayOnTopClick);
  m.stayOnTop->setCheckable(true);
  m.showHints = AddItem(m.window, 1625, &TForm1::ShowHintsClick);
  m.showHints->setCheckable(true);
  m.showHints->setChecked(true);
}

void TForm1::BuildToolsMenu() {
  MainMenus& m = menus_;
  m.tools = AddTopMenu(180, true);
  m.snap = AddItem(m.tools, 181, &TForm1::SnapClick);
  m.background = AddSubmenu(m.tools, 182);
  m.backgroundClear = AddItem(m.background, 2520, &TForm1::ClearBackground);
  m.backgroundResize = AddItem(m.background, 2521, &TForm1::ResizeBackground);
  m.units = AddSubmenu(m.tools, 183);
  m.inches = AddItem(m.units, 1742, nullptr);
  m.millimetres = AddItem(m.units, 1743, nullptr);
  // Checkable, but unlike the text sizes not in an exclusive group.
  for (QAction* item : {m.inches, m.millimetres}) item->setCheckable(true);
  connect(m.inches, &QAction::triggered, this,
          [this] { SetUnits(static_cast<int>(Units::kInches)); });
  connect(m.millimetres, &QAction::triggered, this,
          [this] { SetUnits(static_cast<int>(Units::kMillimetres)); });
  m.defaultFont = AddSubmenu(m.tools, 1610);
  m.asCurrentStyle = AddItem(m.defaultFont, 1612, nullptr);
  connect(m.asCurrentStyle, &QAction::triggered, this, [this] {
    // Does nothing when no canvas is found or the canvas has no style bar.
    if (TFrame3* canvas = FindCanvas(*this); canvas && canvas->StyleBar())
      canvas->StyleBar()->SetDefaultStyleFromCurrent();
  });
  m.show = AddSubmenu(m.tools, 1620);
  m.positionCoordinates = AddItem(m.show, 1621, nullptr);
  m.colourBlend = AddItem(m.show, 1622, nullptr);
  for (QAction* item : {m.positionCoordinates, m.colourBlend}) {
    item->setCheckable(true);
    // Both show items share ViewPairClick, which receives the item that triggered.
    connect(item, &QAction::triggered, this, [this, item] { ViewPairClick(item); });
  }
}

void TForm1::BuildAccountMenu() {
  MainMenus& m = menus_;
  m.account = AddTopMenu(190, true);
  m.signIn = AddPanelItem(m.account, 191, panel_kind::kSignIn);
  m.passwordReminder = AddSubmenu(m.account, 187);
  m.setReminderAddress = AddPanelItem(m.passwordReminder, 188, panel_kind::kSetReminderAddress);
  m.sendPassword = AddPanelItem(m.passwordReminder, 189, panel_kind::kSendPassword);
  m.deployCard = AddSubmenu(m.account, 203);
  m.deployTheCard = AddItem(m.deployCard, 304, nullptr);
  connect(m.deployTheCard, &QAction::triggered, this, [this] {
    // PrepareRedeploy runs on the deploy state before the options panel opens. The banner deploy
    // item does the same before its own panel.
    deploy_.PrepareRedeploy();
    ShowPanel(panel_kind::kDeployOptions);
  });
  m.testInBrowser = AddItem(m.deployCard, 305, &TForm1::TestInBrowserClick);
  m.showPersonalPage = AddItem(m.deployCard, 306, &TForm1::ShowPersonalPageClick);
  m.setupEmail = AddSubmenu(m.account, 204);
  for (std::size_t i = 0; i < m.setupEmailItems.size(); ++i) {
    // Index 4 lies past kEmailSetupTexts, so that item gets id 0.
    const int textId = i < kEmailSetupTexts.size() ? kEmailSetupTexts[i] : 0;
    m.setupEmailItems[i] = AddItem(m.setupEmail, textId, nullptr);
    const int kind = kEmailSetupKinds[i];
    connect(m.setupEmailItems[i], &QAction::triggered, this, [this, kind] {
      // Both origin fields are set before the panel opens, marking the account menu as where the
      // set-up began. The banner menu's loop sets the banner values instead.
      setupOrigin_ = kSetupFromAccountMenu;
      signature_.Origin = SetupOrigin::kAccountMenu;
      ShowPanel(kind);
    });
  }
  m.signatureTemplate = AddSubmenu(m.account, 205);
  m.signatureExpress =
      AddPanelItem(m.signatureTemplate, kTextOutlookExpress, panel_kind::kSignatureExpress);
  m.signatureOutlook =
      AddPanelItem(m.signatureTemplate, kTextOutlook, panel_kind::kSignatureOutlook);
  m.account->addSeparator();
  m.newAccount = AddItem(m.account, 194, &TForm1::NewAccountClick);
  m.signOut = AddItem(m.account, 195, &TForm1::SignOut);
}

void TForm1::BuildBannerMenu() {
  MainMenus& m = menus_;
  // Unpadded, like the search menu.
  m.banner = AddTopMenu(kTextBannerAd, false);
  m.bannerNew = AddItem(m.banner, 1631, &TForm1::NewBannerClick);
  m.bannerDeploy = AddItem(m.banner, 1632, nullptr);
  connect(m.bannerDeploy, &QAction::triggered, this, [this] {
    deploy_.PrepareRedeploy();
    ShowPanel(panel_kind::kDeployBanner);
  });
  m.bannerEmail = AddSubmenu(m.banner, 1633);
  for (std::size_t i = 0; i < m.bannerEmailItems.size(); ++i) {
    const int textId = i < kEmailSetupTexts.size() ? kEmailSetupTexts[i] : 0;
    m.bannerEmailItems[i] = AddItem(m.bannerEmail, textId, nullptr);
    const int kind = kEmailSetupKinds[i];
    connect(m.bannerEmailItems[i], &QAction::triggered, this, [this, kind] {
      setupOrigin_ = kSetupFromBannerMenu;
      signature_.Origin = SetupOrigin::kBannerMenu;
      ShowPanel(kind);
    });
  }
  m.bannerHelp = AddPanelItem(m.banner, 1634, panel_kind::kBannerHelp);
}

void TForm1::BuildOtherMenus() {
  MainMenus& m = menus_;
  // Group Manager captions are fixed strings outside the caption list, so caption passes never
  // change them. ApplyEditionVisibility hides this menu in every edition.
  m.groupManager = menuBar()->addMenu(QStringLiteral("Group Manager"));
  m.groupSignIn = m.groupManager->addAction(QStringLiteral("Sign In"));
  connect(m.groupSignIn, &QAction::triggered, this, [this] { ShowPanel(panel_kind::kSignIn); });
  // The group members window comes with the group manager.
  m.groupModifyUsers = m.groupManager->addAction(QStringLiteral("Modify Users"));
  m.groupSignOut = m.groupManager->addAction(QStringLiteral("Sign Out"));
  connect(m.groupSignOut, &QAction::triggered, this, [this] { SignOut(); });

  m.search = AddTopMenu(3222, false);
  m.searchWebSite = AddItem(m.search, kTextWebSite, &TForm1::OpenWebSite);

  m.help = AddTopMenu(196, true);
  m.introduction = AddPanelItem(m.help, 197, panel_kind::kIntroduction);
  m.graphicsMenu = AddPanelItem(m.help, 198, panel_kind::kGraphicsMenu);
  m.otherComputer = AddPanelItem(m.help, 1627, panel_kind::kOtherComputer);
  m.helpBanner = AddPanelItem(m.help, kTextBannerAd, panel_kind::kBannerHelp);
  m.tutorial = AddSubmenu(m.help, 1210);
  m.tutorialDesign = AddPanelItem(m.tutorial, 1252, panel_kind::kTutorialDesign);
  m.tutorialEmail = AddPanelItem(m.tutorial, 1253, panel_kind::kTutorialEmail);
  m.help->addSeparator();
  m.visitWebSite = AddItem(m.help, 3203, &TForm1::OpenServerRoot);
  m.helpWebSite = AddItem(m.help, kTextWebSite, &TForm1::OpenWebSite);
  m.about = AddPanelItem(m.help, 199, panel_kind::kAbout);

  // A bare action on the menu bar with no caption yet. SetSignedInMenus gives it text and shows it
  // only while signed in.
  m.signOutTop = menuBar()->addAction(QString());
  connect(m.signOutTop, &QAction::triggered, this, [this] { SignOut(); });

  // Fixed captions, not in the caption list; the whole menu is hidden in every edition.
  m.development = menuBar()->addMenu(QString::fromLatin1(kDevelopmentCaption));
  m.showTextIds = m.development->addAction(QStringLiteral("show text IDs"));
  m.showTextIds->setCheckable(true);
  connect(m.showTextIds, &QAction::triggered, this, [this] { ShowTextIdsClick(); });
  m.exportTexts = m.development->addAction(QStringLiteral("Export text..."));
  connect(m.exportTexts, &QAction::triggered, this, [this] { ExportTextsClick(); });
  m.importTexts = m.development->addAction(QStringLiteral("Import text..."));
  connect(m.importTexts, &QAction::triggered, this, [this] { ImportTextsClick(); });
  m.saveScreenImage = m.development->addAction(QStringLiteral("Save screen image..."));
  connect(m.saveScreenImage, &QAction::triggered, this, [this] { SaveScreenImageClick(); });
}

void TForm1::SetMenuCaptions() {
  for (const MainMenus::Caption& caption : menus_.captions) {
    // Example: a padded entry whose text is "Abc" gets " Abc ", and MenuText then doubles any "&"
    // in it.
    const std::string text = texts_->LookupText(caption.textId);
    caption.item->setText(MenuText(caption.padded ? " " + text + " " : text));
  }
  // The fifth set-up items were built with id 0, so their fixed caption is written after the loop.
  menus_.setupEmailItems[4]->setText(QString::fromLatin1(kYahooCaption));
  menus_.bannerEmailItems[4]->setText(QString::fromLatin1(kYahooCaption));
  // Visibility is applied after every caption pass. It only hides items, so an item once hidden
  // stays hidden.
  ApplyEditionVisibility();
  menus_.background->menuAction()->setEnabled(true);
  // Reopen captions are not in the caption list, so they are rebuilt here as well.
  RebuildReopenMenu();
}

void TForm1::ApplyEditionVisibility() {
  MainMenus& m = menus_;
  // The short-title edition hides seven more items. The loop below hides its six in every edition.
  if (edition_ == kShortTitleEdition) {
    for (QAction* item : {m.otherComputer, m.helpBanner, m.banner->menuAction(), m.visitWebSite,
                          m.colours, m.stayOnTop, m.signatureTemplate->menuAction()})
      item->setVisible(false);
  }
  for (QAction* item :
       {m.templateOpen, m.templateSave, m.templateSaveAs, m.passwordReminder->menuAction(),
        m.groupManager->menuAction(), m.development->menuAction()})
    item->setVisible(false);
}

void TForm1::SetSignedInMenus(bool signedIn) {
  MainMenus& m = menus_;
  // Sign In and New Account are enabled only while signed out, and Sign Out only while signed in.
  m.signIn->setEnabled(!signedIn);
  m.signOut->setEnabled(signedIn);
  m.newAccount->setEnabled(!signedIn);
  for (QAction* item :
       {m.deployCard->menuAction(), m.setupEmail->menuAction(), m.signatureTemplate->menuAction(),
        m.bannerDeploy, m.bannerEmail->menuAction(), m.setReminderAddress,
        m.deployPrivate->menuAction(), m.showPrivate})
    item->setEnabled(signedIn);
  // These two stay enabled in both states.
  m.bannerNew->setEnabled(true);
  m.sendPassword->setEnabled(true);
  // Signed out, the top sign-out action loses its caption and is hidden and disabled. Signed in,
  // it shows the padded sign-out text.
  m.signOutTop->setText(signedIn ? MenuText(" " + texts_->LookupText(kTextSignOut) + " ")
                                 : QString());
  m.signOutTop->setVisible(signedIn);
  m.signOutTop->setEnabled(signedIn);
  // The title is refreshed after every sign-in state change.
  UpdateTitle();
}

void TForm1::SetDocumentState(bool modified, bool saveAsEnabled) {
  MainMenus& m = menus_;
  // The document's modified flag is set before the menu states that follow it.
  document_->SetModified(modified);
  // Modified enables all six items, Export included. Unmodified disables four, sets Save As from
  // the argument, and leaves Export alone.
  if (modified) {
    for (QAction* item :
         {m.save, m.saveAs, m.close, m.templateSave, m.templateSaveAs, m.exportCard})
      item->setEnabled(true);
  } else {
    for (QAction* item : {m.save, m.close, m.templateSave, m.templateSaveAs})
      item->setEnabled(false);
    m.saveAs->setEnabled(saveAsEnabled);
  }
  // In either state, the background items follow whether the card holds a background picture
  // object.
  const bool hasBackground = info_->FindObject(object_id::kBackgroundPicture) != nullptr;
  for (QAction* item : {m.backgroundClear, m.backgroundResize, m.newBackground})
    item->setEnabled(hasBackground);
}

void TForm1::AddToReopenList(const std::string& path) {
  // An empty path is ignored and never reaches the reopen list.
  if (path.empty()) return;
  document_->AddToReopenList(path);
}

void TForm1::RebuildReopenMenu() {
  // All eight slots are cleared and hidden first, so slots that dropped out of the list disappear.
  for (QAction* item : menus_.reopenItems) {
    item->setText(QString());
    item->setVisible(false);
  }
  const std::vector<ReopenList::MenuItem> items = document_->Reopen().MenuItems();
  for (const ReopenList::MenuItem& item : items) {
    // Slots count from 1, so slot 1 maps to reopenItems[0].
    QAction* action = menus_.reopenItems[item.slot - 1];
    // A file name is shown as it is: "&" would otherwise mark a mnemonic.
    QString caption = QString::fromUtf8(item.caption.c_str());
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    action->setText(caption);
    action->setVisible(true);
  }
  // The Reopen submenu is disabled while the list is empty.
  menus_.reopen->menuAction()->setEnabled(!items.empty());
}

}  // namespace quelda

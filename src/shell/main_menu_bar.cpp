/*
 * Builds the main window's menu bar from the MainMenuRows table, storing each menu and action in
 * MainMenus through member pointers, then adds the five reopen items and groups the text sizes.
 * Captions from a text table come later, from SetCaptions, which keeps the table so ShowUndoState
 * can name undo steps in the same language. The remaining methods only switch enabled, visible,
 * checked and caption states in answer to the edition, sign-in, document, undo and reopen-list
 * state.
 */
#include "shell/main_menu_bar.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "controllers/document_kind.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/undo_step_texts.h"
#include "text/lang.h"

namespace quelda {

namespace {

// The text id of the Sign Out caption on the bar's top-level item.
constexpr int kTextSignOut = 195;

// "&" marks a mnemonic in a Qt caption; the texts mean the character itself.
QString MenuText(const std::string& text) {
  QString caption = ShownText(text);
  caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return caption;
}

}  // namespace

MainMenuBar::MainMenuBar(QMenuBar& bar, MenuCommands& commands) : bar_(bar), commands_(commands) {
  // Rows are added in table order; a row's parent slot is read when the row is added, so its menu
  // must come from an earlier row.
  for (const MenuRow& row : MainMenuRows()) AddRow(row);
  // Needs the Reopen menu that the table has just built.
  AddReopenItems();
  GroupTextSizes();
  // Export is enabled by the first change.
  items_.exportCard->setEnabled(false);
  items_.showHints->setChecked(true);
  // No table is known yet, so this only disables Undo and Redo and stores the empty state.
  ShowUndoState(false, {}, false, {});
  // The development menu stays out of sight.
  items_.development->menuAction()->setVisible(false);
}

void MainMenuBar::AddRow(const MenuRow& row) {
  // A null parent slot stands for the bar itself.
  QMenu* parent = row.parent ? items_.*row.parent : nullptr;
  switch (row.kind) {
    case MenuRow::Kind::kSeparator:
      parent->addSeparator();
      return;
    case MenuRow::Kind::kMenu: {
      // A row with neither a fixed caption nor a text id starts with an empty caption, as the
      // top-level Sign Out does.
      const QString fixed = row.fixedCaption ? QString::fromLatin1(row.fixedCaption) : QString();
      QMenu* menu = parent ? parent->addMenu(fixed) : bar_.addMenu(fixed);
      // The menu's own action is kept so SetCaptions can recaption the menu title.
      if (row.textId) items_.captions.push_back({menu->menuAction(), row.textId, row.padded});
      items_.*row.menu = menu;
      return;
    }
    case MenuRow::Kind::kItem:
      AddItem(row);
      return;
  }
}

QAction* MainMenuBar::AddItem(const MenuRow& row) {
  QMenu* parent = row.parent ? items_.*row.parent : nullptr;
  const QString fixed = row.fixedCaption ? QString::fromLatin1(row.fixedCaption) : QString();
  QAction* item = parent ? parent->addAction(fixed) : bar_.addAction(fixed);
  if (row.textId) items_.captions.push_back({item, row.textId, row.padded});
  // An item row keeps its action in a single slot or at listIndex of a list; the Yahoo row, for
  // example, goes to setupEmailItems[4].
  if (row.item) items_.*row.item = item;
  if (row.list) (items_.*row.list)[static_cast<std::size_t>(row.listIndex)] = item;
  item->setCheckable(row.checkable);
  // "Ctrl+Shift+Z; Ctrl+Y" becomes two key sequences for Redo.
  if (row.shortcut)
    item->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(row.shortcut)));
  MenuCommands* commands = &commands_;
  // The item is the connection's context, so the connection ends with the action; MenuCommands,
  // captured as a pointer, must outlive the actions.
  if (row.command)
    QObject::connect(item, &QAction::triggered, item,
                     [commands, command = row.command] { (commands->*command)(); });
  // The row's fixed argument is passed along, e.g. ShowPanel with KindNumber(kPrint).
  if (row.commandWith)
    QObject::connect(item, &QAction::triggered, item,
                     [commands, command = row.commandWith, argument = row.argument] {
                       (commands->*command)(argument);
                     });
  return item;
}

void MainMenuBar::AddReopenItems() {
  // Slot i calls Reopen(i + 1), so the numbers are 1-based: 1 to 5.
  for (std::size_t i = 0; i < items_.reopenItems.size(); ++i) {
    items_.reopenItems[i] = items_.reopen->addAction(QString());
    MenuCommands* commands = &commands_;
    QObject::connect(items_.reopenItems[i], &QAction::triggered, items_.reopenItems[i],
                     [commands, i] { commands->Reopen(static_cast<int>(i) + 1); });
  }
}

void MainMenuBar::GroupTextSizes() {
  // An action group is exclusive by default, so at most one of Small, Medium and Large is checked;
  // the Text menu owns the group.
  auto* sizes = new QActionGroup(items_.text);
  for (QAction* item : {items_.textSmall, items_.textMedium, items_.textLarge})
    sizes->addAction(item);
}

void MainMenuBar::SetCaptions(const TextTable& texts, int edition) {
  for (const MainMenus::Caption& caption : items_.captions) {
    const std::string text = texts.LookupText(caption.textId);
    // A padded caption gains a blank on each side: "File" is shown as " File ".
    caption.item->setText(MenuText(caption.padded ? " " + text + " " : text));
  }
  texts_ = &texts;
  // Undo and Redo keep naming their steps.
  ShowUndoState(undoState_.canUndo, undoState_.undoName, undoState_.canRedo, undoState_.redoName);
  // Edition rules only hide items, so a later call never shows them again.
  ApplyEditionVisibility(edition);
  items_.background->menuAction()->setEnabled(true);
}

void MainMenuBar::ApplyEditionVisibility(int edition) {
  const MainMenus& m = items_;
  // The short-title edition hides seven more items; the template file items, password reminder,
  // group manager and development menus are hidden in every edition.
  if (edition == kShortTitleEdition) {
    for (QAction* item : {m.otherComputer, m.helpBanner, m.banner->menuAction(), m.visitWebSite,
                          m.colours, m.stayOnTop, m.signatureTemplate->menuAction()})
      item->setVisible(false);
  }
  for (QAction* item :
       {m.templateOpen, m.templateSave, m.templateSaveAs, m.passwordReminder->menuAction(),
        m.groupManager->menuAction(), m.development->menuAction()})
    item->setVisible(false);
}

void MainMenuBar::ShowDocumentKind(int kind, int edition) {
  // Other editions leave the Banner Ad menu as it is.
  if (edition == kShortTitleEdition)
    items_.banner->menuAction()->setVisible(kind == kBannerDocument);
}

void MainMenuBar::SetSignedIn(bool signedIn, const TextTable& texts) {
  const MainMenus& m = items_;
  // Sign In and New Account are enabled only while signed out, and the account items only while
  // signed in; New Banner and Send Password stay enabled either way.
  m.signIn->setEnabled(!signedIn);
  m.signOut->setEnabled(signedIn);
  m.newAccount->setEnabled(!signedIn);
  for (QAction* item :
       {m.deployCard->menuAction(), m.setupEmail->menuAction(), m.signatureTemplate->menuAction(),
        m.bannerDeploy, m.bannerEmail->menuAction(), m.setReminderAddress,
        m.deployPrivate->menuAction(), m.showPrivate})
    item->setEnabled(signedIn);
  m.bannerNew->setEnabled(true);
  m.sendPassword->setEnabled(true);
  // Signed out, the top-level Sign Out is emptied and hidden.
  m.signOutTop->setText(signedIn ? MenuText(" " + texts.LookupText(kTextSignOut) + " ")
                                 : QString());
  m.signOutTop->setVisible(signedIn);
  m.signOutTop->setEnabled(signedIn);
}

void MainMenuBar::SetDocumentState(bool modified, bool saveAsEnabled, bool hasBackground) {
  const MainMenus& m = items_;
  // The unmodified branch leaves Export untouched, so once a change has enabled it, it stays
  // enabled; Save As then follows saveAsEnabled.
  if (modified) {
    for (QAction* item :
         {m.save, m.saveAs, m.close, m.templateSave, m.templateSaveAs, m.exportCard})
      item->setEnabled(true);
  } else {
    for (QAction* item : {m.save, m.close, m.templateSave, m.templateSaveAs})
      item->setEnabled(false);
    m.saveAs->setEnabled(saveAsEnabled);
  }
  EnableBackgroundCommands(hasBackground);
}

void MainMenuBar::EnableBackgroundCommands(bool enabled) {
  for (QAction* item : {items_.backgroundClear, items_.backgroundResize, items_.newBackground})
    item->setEnabled(enabled);
}

void MainMenuBar::ShowUndoState(bool canUndo, const std::string& undoName, bool canRedo,
                                const std::string& redoName) {
  // The state is stored even while no table is known, so SetCaptions can caption it later.
  undoState_ = {canUndo, undoName, canRedo, redoName};
  if (texts_) {
    items_.undo->setText(MenuText(UndoCaption(*texts_, kTextUndo, canUndo, undoName)));
    items_.redo->setText(MenuText(UndoCaption(*texts_, kTextRedo, canRedo, redoName)));
  }
  items_.undo->setEnabled(canUndo);
  items_.redo->setEnabled(canRedo);
}

void MainMenuBar::ShowReopenList(const std::vector<ReopenList::MenuItem>& items) {
  // All five slots are cleared and hidden first, so any slot missing from the list stays hidden;
  // each item's slot is 1-based.
  for (QAction* item : items_.reopenItems) {
    item->setText(QString());
    item->setVisible(false);
  }
  for (const ReopenList::MenuItem& item : items) {
    QAction* action = items_.reopenItems[item.slot - 1];
    // A file name is shown as it is: "&" would otherwise mark a mnemonic.
    QString caption = QString::fromUtf8(item.caption.c_str());
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    action->setText(caption);
    action->setVisible(true);
  }
  // An empty list disables the Reopen menu.
  items_.reopen->menuAction()->setEnabled(!items.empty());
}

void MainMenuBar::CheckTextSize(int size) {
  // A size matching none of the three constants leaves all three unchecked.
  items_.textSmall->setChecked(size == MainWindow::kSmallTextSize);
  items_.textMedium->setChecked(size == MainWindow::kMediumTextSize);
  items_.textLarge->setChecked(size == MainWindow::kLargeTextSize);
}

void MainMenuBar::CheckUnits(bool millimetres) {
  items_.millimetres->setChecked(millimetres);
  items_.inches->setChecked(!millimetres);
}

void MainMenuBar::EnableAtStart() {
  items_.templates->menuAction()->setEnabled(true);
  items_.tools->menuAction()->setEnabled(true);
  // As the current style starts disabled.
  items_.asCurrentStyle->setEnabled(false);
}

}  // namespace quelda

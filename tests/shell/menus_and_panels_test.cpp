/*
 * Tests the menus and hosted panels of the main window. Pure helpers are tested alone: the reopen
 * list, the navigation strip's button states and its layout. The rest go through a started fixture
 * window, answering dialogs from queues and recording shell requests. These cover sign-in and
 * edition rules on menu items, Undo and Redo captions and keys, units, snap spacing, browser and
 * development commands. They also cover the pop-up host's table of panels, its progress panel and
 * timers, and the colours panel.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <fstream>
#include <sstream>

#include "controllers/reopen_list.h"
#include "editor/colours_panel.h"
#include "editor/navigation_layout.h"
#include "editor/navigation_panel.h"
#include "editor/page_two.h"
#include "online/progress_panel.h"
#include "panels/colour_strip.h"
#include "panels/hosted_panel.h"
#include "panels/panel_description.h"
#include "panels/ui_colours.h"
#include "qt_support/main_window_fixture.h"
#include "shell/undo_step_texts.h"
#include "support/reworded_texts.h"
#include "text/lang.h"

namespace quelda {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps any \r\n as written; a file that cannot be opened yields an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ReopenList, MovesAnExistingEntryToTheTopIgnoringCase) {
  ReopenList list;
  // Adding in this order leaves /1 in slot 1, since each path added goes to the top.
  for (const char* path : {"/8", "/7", "/6", "/5", "/Four", "/3", "/2", "/1"}) list.Add(path);
  // /FOUR matches /Four whatever the case, moves to the top with the new spelling and closes its
  // old gap.
  list.Add("/FOUR");
  const std::vector<std::string> expected = {"/FOUR", "/1", "/2", "/3", "/5", "/6", "/7", "/8"};
  for (std::size_t slot = 1; slot <= 8; ++slot) EXPECT_EQ(list.Slot(slot), expected[slot - 1]);
  // A ninth path pushes /8 out, so slot 8 becomes /7.
  list.Add("/9");
  EXPECT_EQ(list.Slot(8), "/7");
}

TEST(ReopenList, MenuStopsAtTheFirstEmptySlot) {
  ReopenList list;
  for (std::size_t slot = 1; slot <= 8; ++slot)
    list.SetSlot(slot, "/docs/card" + std::to_string(slot) + ".ac");
  // Slot 3 holds only spaces, so the menu stops before it.
  list.SetSlot(3, "  ");
  const auto items = list.MenuItems();
  ASSERT_EQ(items.size(), 2u);
  // The caption is the file name without folder or extension.
  EXPECT_EQ(items[1].caption, "card2");
}

TEST(Navigation, ButtonStatesFollowPageAndLevel) {
  struct Case {
    int page, level;
    bool home, back, next, deploy;
    int nextCaption, deployCaption;
  } cases[] = {
      {1, 1, true, true, false, false, 132, 133},   {5, 1, false, false, false, false, 132, 133},
      {10, 2, false, false, false, true, 132, 133}, {13, 2, false, false, false, true, 390, 133},
      {14, 2, false, false, true, true, 391, 391},
  };
  for (const Case& c : cases) {
    const auto s = NavigationStates(c.page, c.level);
    EXPECT_EQ(s[0].dimmed, c.home) << c.page;
    EXPECT_EQ(s[1].dimmed, c.back) << c.page;
    EXPECT_EQ(s[2].dimmed, c.next) << c.page;
    EXPECT_EQ(s[3].dimmed, c.deploy) << c.page;
    EXPECT_EQ(s[2].captionTextId, c.nextCaption) << c.page;
    EXPECT_EQ(s[3].captionTextId, c.deployCaption) << c.page;
  }
}

TEST(Navigation, LayoutCentresTheRowAndKeepsSevenPixelsOnNarrowStrips) {
  // Four 106-wide buttons and three 10-pixel gaps make a 454-pixel row, centred on 800 at (800 -
  // 454) / 2 = 173.
  const NavigationLayout wide = LayOutNavigation(800, 40, 16, 18, 18);
  EXPECT_EQ(wide.buttonWidth, 106);
  EXPECT_EQ(wide.buttonHeight, 25);
  EXPECT_EQ(wide.top, 10);
  EXPECT_EQ(wide.lefts[0], (800 - (4 * 106 + 30)) / 2);
  // 116 is one button width plus one 10-pixel gap.
  EXPECT_EQ(wide.lefts[1] - wide.lefts[0], 116);
  // On a 300-wide strip the row would start left of 7, so it is held at 7.
  EXPECT_EQ(LayOutNavigation(300, 40, 16, 18, 18).lefts[0], 7);
}

TEST_F(MainWindowTest, NavigationWalksIntoPageTwoAndBack) {
  Start();
  NavigationPanel& nav = *form_->Navigation();
  EXPECT_TRUE(nav.Button(NavigationButton::kHome).IsDimmed());
  nav.HomeClick();  // dimmed: nothing happens
  // Two Next clicks from page 1 reach page 3.
  nav.NextClick();
  nav.NextClick();
  EXPECT_EQ(form_->EditorSettings().navigation.page, 3);
  // Deploy enters level 2 at page 10, where deploy is dimmed and home is not.
  nav.DeployClick();
  EXPECT_EQ(form_->PageLevel(), 2);
  EXPECT_EQ(form_->EditorSettings().navigation.page, 10);
  EXPECT_TRUE(nav.Button(NavigationButton::kDeploy).IsDimmed());
  EXPECT_FALSE(nav.Button(NavigationButton::kHome).IsDimmed());
  // Back returns to level 1 on page 3, the page Deploy left.
  nav.BackClick();
  EXPECT_EQ(form_->PageLevel(), 1);
  EXPECT_EQ(form_->EditorSettings().navigation.page, 3);
  EXPECT_NE(form_->CurrentPageOne(), nullptr);
  // The navigation strip is twice the button height minus the splitter.
  EXPECT_EQ(form_->WindowStrips().navigation->height(),
            2 * nav.Button(NavigationButton::kHome).height() - 8);
}

TEST_F(MainWindowTest, SignInStatesOfTheMenus) {
  Start({}, "Full edition");  // shows every item of the table
  const MainMenus& m = form_->Menus();
  // Each row gives an action's enabled state when signed in and when signed out; both states are
  // set in turn and every row checked.
  struct Item {
    QAction* action;
    bool whenSignedIn, whenSignedOut;
  } items[] = {
      {m.signIn, false, true},
      {m.signOut, true, false},
      {m.newAccount, false, true},
      {m.deployCard->menuAction(), true, false},
      {m.setupEmail->menuAction(), true, false},
      {m.signatureTemplate->menuAction(), true, false},
      {m.bannerNew, true, true},
      {m.bannerDeploy, true, false},
      {m.bannerEmail->menuAction(), true, false},
      {m.setReminderAddress, true, false},
      {m.sendPassword, true, true},
      {m.deployPrivate->menuAction(), true, false},
      {m.showPrivate, true, false},
  };
  for (bool signedIn : {true, false}) {
    form_->Commands().SetSignedIn(signedIn);
    for (const Item& item : items)
      EXPECT_EQ(item.action->isEnabled(), signedIn ? item.whenSignedIn : item.whenSignedOut)
          << item.action->text().toStdString();
    // The top sign-out item is visible only while signed in and has an empty caption otherwise.
    EXPECT_EQ(m.signOutTop->isVisible(), signedIn);
    EXPECT_EQ(m.signOutTop->text(), signedIn ? QStringLiteral(" Sign Out ") : QString());
  }
}

TEST_F(MainWindowTest, CaptionsComeFromTheTextTableAndTheEditionHidesItems) {
  Start({}, "Other title");
  const MainMenus& m = form_->Menus();
  EXPECT_EQ(m.file->title(), QStringLiteral(" File "));
  EXPECT_EQ(m.banner->title(), QStringLiteral("Banner Ad"));
  EXPECT_EQ(m.saveAs->text(), QStringLiteral("Save As..."));
  // Under another title, colours shows while template open and the development menu are hidden.
  EXPECT_TRUE(m.colours->isVisible());
  EXPECT_FALSE(m.templateOpen->isVisible());
  EXPECT_FALSE(m.development->menuAction()->isVisible());
  Start();
  // Under the default title these four are hidden, and hints and position coordinates start
  // checked.
  for (QAction* hidden : {form_->Menus().colours, form_->Menus().stayOnTop,
                          form_->Menus().banner->menuAction(), form_->Menus().visitWebSite})
    EXPECT_FALSE(hidden->isVisible());
  EXPECT_TRUE(form_->Menus().showHints->isChecked());
  EXPECT_TRUE(form_->Menus().positionCoordinates->isChecked());
}

// Undo and Redo are in the Edit menu, name the step they take back or do again, are enabled only
// while there is one, and answer the usual keys: Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y.
TEST_F(MainWindowTest, TheEditMenuUndoesAndRedoesNamedStepsWithTheUsualKeys) {
  Start();
  // The window must be shown and active for QTest key clicks to reach its shortcuts.
  form_->show();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  const MainMenus& m = form_->Menus();
  EXPECT_EQ(m.edit->title(), QStringLiteral(" Edit "));
  ASSERT_EQ(m.edit->actions(), (QList<QAction*>{m.undo, m.redo}));
  EXPECT_FALSE(m.undo->isEnabled());
  EXPECT_FALSE(m.redo->isEnabled());

  // Object 1 may or may not exist at start, so its first text and the name of the first step,
  // Change or Insert, depend on that.
  const std::string first = form_->Info().FindObject(1) ? form_->Info().FindObject(1)->text : "";
  const std::string firstStep = form_->Info().FindObject(1) ? "Undo Change" : "Undo Insert";
  form_->Document().SetObject(1, "Jo Smith");
  const int left = form_->Info().FindObject(1)->left;
  form_->Document().MoveObject(1, left + 40, 30);
  EXPECT_TRUE(m.undo->isEnabled());
  EXPECT_EQ(m.undo->text(), QStringLiteral("Undo Move"));
  EXPECT_FALSE(m.redo->isEnabled());

  // Each key should flip whether object 1 sits at the moved left: Ctrl+Z undoes the move,
  // Ctrl+Shift+Z redoes it, then Ctrl+Z and Ctrl+Y do the same again.
  const auto moved = [this, left] { return form_->Info().FindObject(1)->left == left + 40; };
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool movedAfter;
  } keys[] = {
      {Qt::Key_Z, Qt::ControlModifier, false},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, true},
      {Qt::Key_Z, Qt::ControlModifier, false},
      {Qt::Key_Y, Qt::ControlModifier, true},
  };
  for (const auto& k : keys) {
    QTest::keyClick(form_.get(), k.key, k.modifiers);
    EXPECT_EQ(moved(), k.movedAfter) << QKeySequence(k.key | k.modifiers).toString().toStdString();
    EXPECT_EQ(m.undo->text(), QString::fromStdString(k.movedAfter ? "Undo Move" : firstStep));
    EXPECT_EQ(m.redo->isEnabled(), !k.movedAfter);
    // Redo names the move only while the move is undone.
    if (!k.movedAfter) EXPECT_EQ(m.redo->text(), QStringLiteral("Redo Move"));
  }
  EXPECT_TRUE(form_->Document().Modified());
  EXPECT_TRUE(m.save->isEnabled()) << "an undone step is a change to save";

  // The menu items do the same; the last step undone leaves Undo disabled.
  m.undo->trigger();
  // After the keys the move is done, so two undos take back the move and then the text step.
  m.undo->trigger();
  const CardObject* line = form_->Info().FindObject(1);
  // Object 1 is then back to its first text, or gone if it did not exist.
  EXPECT_EQ(line ? line->text : "", first);
  EXPECT_FALSE(m.undo->isEnabled());
  EXPECT_EQ(m.undo->text(), QStringLiteral("Undo"));
  // Redo brings back only the text step, not the move.
  m.redo->trigger();
  EXPECT_EQ(form_->Info().FindObject(1)->text, "Jo Smith");
}

// Undo, Redo and the names of the steps come from the text table, so a translated table words
// them; a table changed after the captions were set is followed on the next step.
TEST_F(MainWindowTest, TheUndoCaptionsComeFromTheTextTable) {
  Start();
  // Reword whichever name the first step will have, Change or Insert, as it depends on object 1
  // existing.
  const bool existed = form_->Info().FindObject(1) != nullptr;
  RewordTexts(form_->Texts(), {{kTextUndo, "Annuler"},
                               {kTextRedo, "Refaire"},
                               {UndoStepTextId("Move"), "Deplacer"},
                               {UndoStepTextId(existed ? "Change" : "Insert"), "Ecrire"}});
  const MainMenus& m = form_->Menus();

  form_->Document().SetObject(1, "Jo Smith");
  EXPECT_EQ(m.undo->text(), QStringLiteral("Annuler Ecrire"));
  form_->Document().MoveObject(1, 50, 30);
  EXPECT_EQ(m.undo->text(), QStringLiteral("Annuler Deplacer"));
  ASSERT_TRUE(form_->Document().Undo());
  EXPECT_EQ(m.undo->text(), QStringLiteral("Annuler Ecrire"));
  EXPECT_EQ(m.redo->text(), QStringLiteral("Refaire Deplacer"));
  ASSERT_TRUE(form_->Document().Undo());
  // With nothing left to undo, the caption is the bare word from the table.
  EXPECT_EQ(m.undo->text(), QStringLiteral("Annuler"));
}

TEST_F(MainWindowTest, AnAmpersandInAReopenedFileNameIsShownNotAMnemonic) {
  Start();
  form_->Documents().AddToReopenList("/x/R&D plans.ac");
  // Qt reads a single & as a mnemonic marker, so the caption doubles it to show one; folder and
  // extension are dropped.
  EXPECT_EQ(form_->Menus().reopenItems[0]->text(), QStringLiteral("R&&D plans"));
}

TEST_F(MainWindowTest, ClearingTheStatusBarClearsTheWideStatusLabelToo) {
  Start();
  form_->statusBar()->showMessage(QStringLiteral("message"));
  form_->WindowStrips().status->setText(QStringLiteral("12, 10"));
  // Triggering colour blend is the command that clears both the status bar message and the wide
  // status label here.
  form_->Menus().colourBlend->trigger();
  EXPECT_TRUE(form_->statusBar()->currentMessage().isEmpty());
  EXPECT_TRUE(form_->WindowStrips().status->text().isEmpty());
}

TEST_F(MainWindowTest, SnapAcceptsOnlyWholeNumbersFrom1To100) {
  Start();
  const struct {
    std::optional<std::string> input;
    int expected;
  } cases[] = {{"0", 5}, {"101", 5}, {"ab", 5}, {std::nullopt, 5}, {" 100 ", 100}};
  // Each case starts from 5 and queues one answer. 0, 101, text and a cancel all leave 5, while "
  // 100 " is trimmed and taken.
  for (const auto& c : cases) {
    form_->EditorSettings().snapSpacing = 5;
    dialogs_.QueueInput(c.input);
    form_->Commands().Snap();
    EXPECT_EQ(form_->EditorSettings().snapSpacing, c.expected) << c.input.value_or("cancel");
  }
  EXPECT_EQ(dialogs_.inputRequests.back().caption, "Snap");
  EXPECT_EQ(dialogs_.inputRequests.back().prompt, "Space");
  // The prompt offers the current value, 5, as its default.
  EXPECT_EQ(dialogs_.inputRequests.back().value, "5");
}

TEST_F(MainWindowTest, UnitsResetTheCardGeometryAndAreStored) {
  Start();
  // Object 901 gets another text first so the reset can be seen.
  form_->Info().SetObject(901, "0,0,500,400");
  // Millimetres and inches each write their own fixed geometry, and the choice is stored as units
  // 2 for millimetres.
  form_->Menus().millimetres->trigger();
  EXPECT_EQ(form_->Info().FindObject(901)->text, "12,10,321,208");
  EXPECT_TRUE(form_->Menus().millimetres->isChecked());
  EXPECT_FALSE(form_->Menus().inches->isChecked());
  EXPECT_EQ(
      registry_.OpenKey(Hive::kCurrentUser, form_->Settings().ProductKey()).ReadInteger("units"),
      2);
  form_->Menus().inches->trigger();
  EXPECT_EQ(form_->Info().FindObject(901)->text, "12,10,336,192");
  EXPECT_FALSE(form_->Printing().millimetres);
}

TEST_F(MainWindowTest, PositionCoordinatesAndColorBlendAreAnExclusivePair) {
  Start();
  const MainMenus& m = form_->Menus();
  // Colour blend checks itself and clears position coordinates; a second trigger brings position
  // coordinates back.
  m.colourBlend->trigger();
  EXPECT_TRUE(m.colourBlend->isChecked());
  EXPECT_FALSE(m.positionCoordinates->isChecked());
  m.colourBlend->trigger();
  EXPECT_TRUE(m.positionCoordinates->isChecked());
}

TEST_F(MainWindowTest, BrowserCommandsGoThroughTheShell) {
  ::setenv("QUELDA_SERVER_ROOT", "http://server.test/", 1);
  // The server root is set only around Start yet used afterwards, so the window takes it during
  // Start.
  Start();
  ::unsetenv("QUELDA_SERVER_ROOT");
  // The account is trimmed and upper-cased in both requests; the card request's refresh value
  // varies, so only its prefix is checked.
  form_->Session().SetName(" jo smith ");
  form_->Menus().showPersonalPage->trigger();
  form_->Menus().testInBrowser->trigger();
  ASSERT_EQ(shell_.requests.size(), 2u);
  EXPECT_EQ(shell_.requests[0], "open http://server.test/?info=JOSMITH");
  EXPECT_EQ(shell_.requests[1].rfind("open http://server.test/?card=JOSMITH&refresh=", 0), 0u)
      << shell_.requests[1];
}

TEST_F(MainWindowTest, NewAccountEntersTheAccountStepUnlessSignedIn) {
  Start();
  // With a signed-in name, New Account stays at level 1.
  form_->Session().SetName("JOE");
  form_->Commands().NewAccount();
  EXPECT_EQ(form_->PageLevel(), 1);
  form_->Session().SetName("");
  // With an empty name it enters the account step at level 2, page 10.
  form_->Commands().NewAccount();
  EXPECT_EQ(form_->PageLevel(), 2);
  EXPECT_EQ(form_->EditorSettings().navigation.page, 10);
}

TEST_F(MainWindowTest, DevelopmentMenuShowsTextIdsAndExportsTheTable) {
  Start();
  // Showing text ids puts each caption's id before it; the second trigger turns this off before
  // exporting.
  form_->Menus().showTextIds->trigger();
  EXPECT_EQ(form_->Navigation()->Button(NavigationButton::kNext).Caption(),
            QStringLiteral("132 Next"));
  form_->Menus().showTextIds->trigger();
  const std::string exported = (root_ / "English.txt").string();
  dialogs_.QueueFile(exported);
  // The export suggests English.txt and writes each entry as id=text ending in \r\n.
  form_->Menus().exportTexts->trigger();
  EXPECT_EQ(dialogs_.fileRequests.back().fileName, "English.txt");
  EXPECT_NE(ReadFile(exported).find("138=Do you want to save changes?\r\n"), std::string::npos);

  dialogs_.QueueFile((root_ / "screen").string());
  // The screen image gets .gif added to the chosen name and starts with the GIF89a signature.
  form_->Menus().saveScreenImage->trigger();
  EXPECT_EQ(ReadFile(root_ / "screen.gif").substr(0, 6), "GIF89a");
}

TEST_F(MainWindowTest, PopupHostShowsKnownPanelsOnlyAndDisposesAfterClose) {
  Start();
  // A known kind shows the colours window on top, with a file menu.
  popup_->ShowPanel(PanelKind::kWindowColours);
  ASSERT_TRUE(popup_->isVisible());
  EXPECT_EQ(popup_->windowTitle(), QStringLiteral("Window Colors"));
  EXPECT_TRUE(popup_->FileMenu()->menuAction()->isVisible() || popup_->menuWidget()->isVisible());
  EXPECT_TRUE(popup_->windowFlags() & Qt::WindowStaysOnTopHint);
  // Closing hides the window at once, but the panel is disposed only when the close timer fires,
  // and nothing ends the program.
  popup_->ClosePanel(false, PanelKind::kWindowColours);
  EXPECT_FALSE(popup_->isVisible());
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kNone);
  ASSERT_TRUE(popup_->CloseTimerRunning());
  popup_->CloseTimerFired();
  EXPECT_EQ(popup_->CurrentPanel(), nullptr);
  EXPECT_EQ(terminations_, 0);
}

// The host's table: a window whose panel is still to be written closes what the host held and
// shows nothing, a kind no window has leaves it alone, and a library's row for the kind takes the
// planned row's place with its caption. The planned row is the test's own, on a number no window
// uses, so the test holds whichever real windows are still planned.
TEST_F(MainWindowTest, PopupHostTellsPlannedWindowsFromUnknownKinds) {
  Start();
  const PanelKind planned = PanelKindFromNumber(250);
  popup_->Panels().Register(
      {.kind = planned, .captionTextId = 3101, .placement = PanelPlacement::kBesideMainWindow});
  popup_->ShowPanel(PanelKind::kWindowColours);
  HostedPanel* colours = popup_->CurrentPanel();
  ASSERT_NE(colours, nullptr);
  popup_->ShowPanel(PanelKind::kUploadCardImage);  // no window: an action step only
  EXPECT_FALSE(popup_->isVisible());
  EXPECT_EQ(popup_->CurrentPanel(), colours);
  EXPECT_FALSE(popup_->HasPanel(planned));
  popup_->ShowPanel(planned);
  EXPECT_FALSE(popup_->isVisible());
  EXPECT_EQ(popup_->CurrentPanel(), nullptr);

  popup_->Panels().Register({.kind = planned, .captionTextId = 3101, .build = [](QWidget* host) {
                               return new HostedPanel(host);
                             }});
  EXPECT_TRUE(popup_->HasPanel(planned));
  // The window's title comes from the registered caption id.
  popup_->ShowPanel(planned);
  ASSERT_TRUE(popup_->isVisible());
  EXPECT_EQ(popup_->windowTitle(), QStringLiteral("Add"));
  EXPECT_EQ(popup_->CurrentPanel()->Kind(), planned);
}

TEST_F(MainWindowTest, ProgressPanelLabelsAndKeptProgress) {
  Start();
  // Each progress kind sets its own title and labels; this one also hides the host's menu.
  popup_->ShowPanel(PanelKind::kReminderAddressProgress);
  EXPECT_EQ(popup_->windowTitle(), QStringLiteral("Set the e-mail address"));
  ProgressPanel* progress = popup_->Progress();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->UpperLabel().text(), QStringLiteral("Sending request..."));
  EXPECT_FALSE(popup_->menuWidget()->isVisible());

  popup_->ShowPanel(PanelKind::kPrintProgress);
  progress = popup_->Progress();
  EXPECT_EQ(progress->UpperLabel().text(), QStringLiteral("Total progress"));
  EXPECT_EQ(progress->LowerLabel().text(), QStringLiteral("Graphics"));
  EXPECT_EQ(progress->UpperGauge().maximum(), 10);
  progress->UpperGauge().setValue(4);
  // The kept-progress kind reuses the same panel, resets the upper gauge from 4 to 0 and puts the
  // sending label back.
  popup_->ShowPanel(PanelKind::kKeptProgress);
  EXPECT_EQ(popup_->Progress(), progress);
  EXPECT_EQ(progress->UpperGauge().value(), 0);
  EXPECT_EQ(progress->UpperLabel().text(), QStringLiteral("Sending request..."));

  // Closing the kept progress panel with true clears any awaited answer.
  popup_->SetRequestState(AwaitedAnswer::kCardImage);
  popup_->ClosePanel(true, PanelKind::kKeptProgress);
  EXPECT_EQ(popup_->RequestState(), AwaitedAnswer::kNothing);
}

TEST_F(MainWindowTest, SettingsRunEndsWhenItsPanelIsClosed) {
  Start({"-settings", "40 john doe"});
  form_->Startup().ActOnCommandLine();
  // A settings run ends the program once its panel is closed and the close timer fires.
  popup_->ClosePanel(false, PanelKind::kOutlookSettings);
  popup_->CloseTimerFired();
  EXPECT_EQ(terminations_, 1);
}

TEST_F(MainWindowTest, ActionTimerShowsTheNextKindAndRunsItsStep) {
  Start();
  int uploads = 0;
  // Firing the action timer runs the step set for the kind, records the kind as shown and clears
  // the next kind. Being an action step only, it shows no window.
  popup_->SetActionStep(PanelKind::kUploadCardImage, [&] { ++uploads; });
  popup_->StartActionTimer(PanelKind::kUploadCardImage);
  EXPECT_TRUE(popup_->ActionTimerRunning());
  popup_->ActionTimerFired();
  EXPECT_EQ(uploads, 1);
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kUploadCardImage);
  EXPECT_EQ(popup_->NextPanelKind(), PanelKind::kNone);
  EXPECT_FALSE(popup_->isVisible());
}

TEST_F(MainWindowTest, ColoursPanelOpenSaveApplyAndDefaults) {
  Start();
  popup_->ShowPanel(PanelKind::kWindowColours);
  // The colours panel is the pop-up's file-menu client.
  auto* panel = dynamic_cast<ColoursPanel*>(popup_->FileMenuClient());
  ASSERT_NE(panel, nullptr);

  // Open a file holding only color3, then Save As: ten lines, panes red.
  const std::filesystem::path partial = root_ / "partial.col";
  std::ofstream(partial) << "color3=255\r\n";
  dialogs_.QueueFile(partial.string());
  panel->OpenColoursFile();
  // color3 from the file sets window colour 118 and the pane sample, and is stored under the same
  // name.
  EXPECT_EQ(form_->EditorSettings().windowColours.Get(118), 255);
  EXPECT_EQ(panel->SampleColour(ColoursPanel::Sample::kPane), 255);
  EXPECT_EQ(
      registry_.OpenKey(Hive::kCurrentUser, form_->Settings().ProductKey()).ReadInteger("color3"),
      255);
  dialogs_.QueueFile((root_ / "saved").string());
  // Save adds .col and writes ten colour lines, not only the one read.
  panel->SaveColoursFile();
  const std::string saved = ReadFile(root_ / "saved.col");
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 10);
  EXPECT_NE(saved.find("color3=255\r\n"), std::string::npos);

  // Picking the strip and applying gives both strips one colour.
  dialogs_.QueueColour(0x00AA00);
  // Picking asks for a colour with the custom colours list, whose third entry here is colorC=FF.
  panel->PickSample(ColoursPanel::Sample::kStrip);
  EXPECT_TRUE(panel->Changed());
  EXPECT_EQ(dialogs_.colourRequests.back().customColours.at(2), "colorC=FF");
  // With a pending change, Save first asks whether to apply; Cancel leaves the change pending.
  dialogs_.QueueMessageAnswer(DialogAnswer::kCancel);
  panel->SaveColoursFile();
  EXPECT_EQ(dialogs_.messages.back().text, "Apply the colors?");
  EXPECT_TRUE(panel->Changed());
  // Applying writes colour 126 and repaints the message strip and the navigation panel with it.
  panel->ApplyColours();
  EXPECT_FALSE(panel->Changed());
  EXPECT_EQ(form_->EditorSettings().windowColours.Get(126), 0x00AA00);
  EXPECT_EQ(form_->WindowStrips().message->Colour(), 0x00AA00);
  EXPECT_EQ(form_->Navigation()->palette().window().color(), ToQColor(0x00AA00));

  form_->EditorSettings().windowColours.Set(117, 1);
  // Defaults restore entries 117 and 122. DefaultWindowColour with 1 as its second argument gives
  // a different value for 117.
  panel->DefaultColours();
  EXPECT_EQ(form_->EditorSettings().windowColours.Get(117), 0xC0C0C0);
  EXPECT_EQ(form_->EditorSettings().windowColours.Get(122), 0xCECECE);
  EXPECT_EQ(DefaultWindowColour(117, 1), 0x62E3C8);
}

}  // namespace
}  // namespace quelda

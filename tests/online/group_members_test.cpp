// The group members window behind the hidden Group Manager menu, its members frame and the member
// windows (kinds 88 and 89): a frame that shows and moves about but stores nothing.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>

#include "controllers/banner_settings.h"
#include "controllers/panel_kind.h"
#include "online/group_member_panel.h"
#include "online/group_members_frame.h"
#include "online/group_members_window.h"
#include "panels/ui_colours.h"
#include "qt_support/main_window_fixture.h"
#include "shell/main_menu_bar.h"
#include "text/lang.h"

namespace quelda {
namespace {

class GroupMembersTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
  }
  // Group Manager > Modify Users, as the menu item does it.
  GroupMembersFrame& OpenFromMenu() {
    form_->MenuBar().Items().groupModifyUsers->trigger();
    GroupMembersWindow* window = form_->GroupWindow();
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(window->Frame(), nullptr);
    return *window->Frame();
  }
  GroupMemberPanel* MemberPanel() const {
    return dynamic_cast<GroupMemberPanel*>(popup_->CurrentPanel());
  }
  QString Shown(int id) const { return ShownText(form_->Texts().LookupText(id)); }
};

TEST_F(GroupMembersTest, ModifyUsersShowsTheEmptyFrameInPlaceOfThePopUpWindow) {
  // The menu stays hidden, but its item works.
  EXPECT_FALSE(form_->MenuBar().Items().groupManager->menuAction()->isVisible());
  popup_->ShowPanel(PanelKind::kWindowColours);
  ASSERT_TRUE(popup_->isVisible());

  GroupMembersFrame& frame = OpenFromMenu();
  EXPECT_FALSE(popup_->isVisible());
  EXPECT_EQ(frame.MembersHeading().text(), Shown(3100));
  EXPECT_EQ(frame.PreviewHeading().text(), Shown(3099));
  EXPECT_EQ(frame.AddButton().Caption(), Shown(3101));
  EXPECT_EQ(frame.DeleteButton().Caption(), Shown(3102));
  EXPECT_EQ(frame.ModifyButton().Caption(), QStringLiteral("Modify"));
  EXPECT_TRUE(frame.SpareButton().isHidden());

  // One column of 100 empty rows, chosen whole, the column beside the scroll bar.
  QTableWidget& grid = frame.Grid();
  ASSERT_EQ(grid.rowCount(), GroupMembersFrame::kRows);
  ASSERT_EQ(grid.columnCount(), 1);
  EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  for (int row = 0; row < grid.rowCount(); ++row) EXPECT_EQ(grid.item(row, 0), nullptr) << row;
  EXPECT_LT(grid.columnWidth(0), grid.width());
  EXPECT_GT(grid.columnWidth(0), grid.width() / 2);
  EXPECT_GT(grid.rowHeight(0), QFontMetrics(grid.font()).height());

  // Window > Close hides the window; the next showing keeps the same frame.
  GroupMembersWindow& window = *form_->GroupWindow();
  window.CloseAction()->trigger();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(&OpenFromMenu(), &frame);
  // Its other menus are there, and act on nothing.
  QStringList menus;
  for (QAction* action : window.menuBar()->actions()) menus << action->text();
  EXPECT_EQ(menus, QStringList({"File", "Members", "Window", "Help"}));
  for (QAction* action : window.menuBar()->actions()) {
    if (!action->menu() || action->text() == "Window") continue;
    for (QAction* item : action->menu()->actions()) item->trigger();
  }
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(popup_->isVisible());
  EXPECT_TRUE(dialogs_.messages.empty());
}

// Enter in the grid steps to the next row and from the last one back to the first.
TEST_F(GroupMembersTest, EnterInTheGridMovesToTheNextRowAndWrapsAround) {
  GroupMembersFrame& frame = OpenFromMenu();
  QTableWidget& grid = frame.Grid();
  struct Case {
    int from;
    int to;
  };
  const Case cases[] = {{0, 1}, {41, 42}, {98, 99}, {99, 0}};
  for (const Case& c : cases) {
    grid.selectRow(c.from);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.currentRow(), c.to) << c.from;
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(c.to, QModelIndex())) << c.from;
  }
  grid.selectRow(5);
  QTest::keyClick(&grid, Qt::Key_Enter);
  EXPECT_EQ(grid.currentRow(), 6);
}

// Add and Modify open the member window under their own captions; Delete opens nothing.
TEST_F(GroupMembersTest, AddAndModifyOpenTheMemberWindowDeleteOpensNothing) {
  GroupMembersFrame& frame = OpenFromMenu();
  QTest::mouseClick(&frame.DeleteButton(), Qt::LeftButton);
  EXPECT_FALSE(popup_->isVisible());
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kNone);

  struct Case {
    PanelButton& button;
    PanelKind kind;
    const char* caption;
  };
  const Case cases[] = {{frame.AddButton(), PanelKind::kAddGroupMember, "Add"},
                        {frame.ModifyButton(), PanelKind::kModifyGroupMember, "Modify"}};
  for (const Case& c : cases) {
    QTest::mouseClick(&c.button, Qt::LeftButton);
    ASSERT_TRUE(popup_->isVisible()) << c.caption;
    EXPECT_EQ(popup_->ShownKind(), c.kind);
    EXPECT_EQ(popup_->windowTitle().toStdString(), c.caption);
    ASSERT_NE(MemberPanel(), nullptr) << c.caption;
    EXPECT_EQ(MemberPanel()->Kind(), c.kind);
  }
}

// "Use the banner" follows the open document's item 908 and a click on it stores nothing.
TEST_F(GroupMembersTest, UseTheBannerFollowsItem908AndStoresNothing) {
  struct Case {
    const char* item908;
    bool checked;
  };
  const Case cases[] = {{"", true}, {"0", true}, {"2", true}, {"1", false}};
  for (const Case& c : cases) {
    form_->Info().SetInfo(banner_item::kNotUsed, c.item908);
    form_->Services().SetDocumentState(false, false);
    popup_->ShowPanel(PanelKind::kAddGroupMember);
    GroupMemberPanel* panel = MemberPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->UseBox().isChecked(), c.checked) << c.item908;
    panel->UseBox().click();
    EXPECT_EQ(panel->UseBox().isChecked(), !c.checked);
    EXPECT_EQ(form_->Info().GetInfo(banner_item::kNotUsed), c.item908);
    EXPECT_FALSE(form_->MenuBar().Items().save->isEnabled()) << c.item908;
  }
}

TEST_F(GroupMembersTest, MemberWindowHasItsEditsAndButtonsButActsOnNothing) {
  form_->Info().SetInfo(banner_item::kDestination, "www.example.org");
  popup_->ShowPanel(PanelKind::kModifyGroupMember);
  GroupMemberPanel* panel = MemberPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Destination().title(), " " + Shown(3003) + " ");
  for (int i = 0; i < GroupMemberPanel::kEdits; ++i) {
    EXPECT_TRUE(panel->EditLabel(i).text().isEmpty()) << i;
    EXPECT_TRUE(panel->Edit(i).text().isEmpty()) << i;
    EXPECT_EQ(panel->Edit(i).echoMode(), i >= 2 ? QLineEdit::Password : QLineEdit::Normal) << i;
  }
  EXPECT_EQ(panel->UseBox().text(), Shown(3008));
  EXPECT_EQ(panel->BrowseButton().Caption(), Shown(3106));
  EXPECT_EQ(panel->ApplyButton().Caption(), Shown(3012));
  EXPECT_EQ(panel->CancelButton().Caption(), Shown(394));
  EXPECT_TRUE(panel->BlankButton().Caption().isEmpty());

  // Typing and every button leave the document, the host and the desktop alone.
  panel->Edit(0).setText(QStringLiteral("typed"));
  for (PanelButton* button : {&panel->BrowseButton(), &panel->ApplyButton(), &panel->CancelButton(),
                              &panel->BlankButton()})
    QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(popup_->isVisible());
  EXPECT_EQ(MemberPanel(), panel);
  EXPECT_FALSE(popup_->ActionTimerRunning());
  EXPECT_FALSE(popup_->CloseTimerRunning());
  EXPECT_TRUE(shell_.requests.empty());
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_EQ(form_->Info().GetInfo(banner_item::kDestination), "www.example.org");
  EXPECT_FALSE(form_->MenuBar().Items().save->isEnabled());

  // A new opening starts empty again.
  popup_->ShowPanel(PanelKind::kAddGroupMember);
  ASSERT_NE(MemberPanel(), nullptr);
  EXPECT_TRUE(MemberPanel()->Edit(0).text().isEmpty());
}

// The help area: the opening text, the check box's and the edits'.
TEST_F(GroupMembersTest, HelpAreaFollowsThePointer) {
  popup_->ShowPanel(PanelKind::kAddGroupMember);
  GroupMemberPanel* panel = MemberPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->HelpTopic(), 3004);
  EXPECT_EQ(panel->HelpShown(), Shown(3004));
  struct Case {
    QWidget* control;
    int topic;
  };
  const Case cases[] = {{&panel->UseBox(), 3011},
                        {&panel->Edit(0), 3017},
                        {&panel->UseBox(), 3011},
                        {&panel->Edit(3), 3017}};
  for (const Case& c : cases) {
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(c.control, &enter);
    EXPECT_EQ(panel->HelpTopic(), c.topic);
    EXPECT_EQ(panel->HelpShown(), Shown(c.topic));
  }
}

}  // namespace
}  // namespace quelda

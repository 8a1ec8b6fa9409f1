/*
 * Makes the group members window: a main window titled from the text table, with a fixed menu bar
 * and the members frame as its central widget. The frame is made on the first ShowGroupWindow.
 * Each showing hides the pop-up host, then initialises the frame again so it takes up the current
 * texts and colours, then shows and raises the window.
 */
#include "online/group_members_window.h"

#include <QMenu>
#include <QMenuBar>

#include "online/group_members_frame.h"
#include "panels/main_window_services.h"

namespace quelda {

namespace {

constexpr int kTextTitle = 3100;
constexpr int kInitialWidth = 640;
constexpr int kInitialHeight = 480;

// The menus with their items; the captions are fixed, as the group manager's own menu's are.
struct MenuItems {
  const char* menu;
  std::initializer_list<const char*> items;
};
// None of these actions is connected, so choosing them does nothing.
const MenuItems kInactiveMenus[] = {
    {"File", {"New", "Open", "Reopen", "Save", "Save As", "Close"}},
    {"Members", {"New", "Modify", "Delete"}},
};

}  // namespace

GroupMembersWindow::GroupMembersWindow(InterfaceContext& ui, DocumentAccess& document,
                                       PanelHost& panels, QWidget* parent)
    : QMainWindow(parent), ui_(ui), document_(document), panels_(panels) {
  setWindowTitle(TextOf(ui_.Texts(), kTextTitle));
  resize(kInitialWidth, kInitialHeight);
  BuildMenus();
}

void GroupMembersWindow::BuildMenus() {
  for (const MenuItems& menu : kInactiveMenus) {
    QMenu* items = menuBar()->addMenu(QString::fromLatin1(menu.menu));
    for (const char* item : menu.items) items->addAction(QString::fromLatin1(item));
  }
  QMenu* window = menuBar()->addMenu(QStringLiteral("Window"));
  // Hides rather than closes for good, so the frame survives until the next showing.
  close_ = window->addAction(QStringLiteral("Close"), this, [this] { hide(); });
  menuBar()->addMenu(QStringLiteral("Help"));
}

void GroupMembersWindow::ShowGroupWindow() {
  panels_.HidePopup();
  // Made once; later showings reuse the same frame.
  if (!frame_) {
    frame_ = new GroupMembersFrame(ui_, document_, panels_, this);
    setCentralWidget(frame_);
  }
  frame_->Initialise();
  show();
  raise();
}

}  // namespace quelda

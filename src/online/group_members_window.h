#pragma once

#include <QMainWindow>

class QAction;

namespace quelda {

class DocumentAccess;
class GroupMembersFrame;
class InterfaceContext;
class PanelHost;

// The group members window, opened from the hidden Group Manager menu: the members frame under
// a menu bar of File, Members, Window and Help, of which only Window > Close acts (it hides the
// window). The frame is made on the first showing and kept until the window goes.
class GroupMembersWindow final : public QMainWindow {
 public:
  GroupMembersWindow(InterfaceContext& ui, DocumentAccess& document, PanelHost& panels,
                     QWidget* parent = nullptr);

  // Hides the pop-up host window with its panel, then shows this window with its frame.
  void ShowGroupWindow();

  // Null until the window was first shown.
  GroupMembersFrame* Frame() const { return frame_; }
  QAction* CloseAction() const { return close_; }

 private:
  void BuildMenus();

  InterfaceContext& ui_;
  DocumentAccess& document_;
  PanelHost& panels_;
  GroupMembersFrame* frame_ = nullptr;
  QAction* close_ = nullptr;
};

}  // namespace quelda

#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "controllers/reopen_list.h"
#include "shell/main_menus.h"

class QMenuBar;

namespace quelda {

class MenuCommands;
class TextTable;

// One row of the menu bar's table: a menu, an item or a separator, the menu it goes into, where
// its action is kept, the text that captions it and the command it runs.
struct MenuRow {
  enum class Kind { kMenu, kItem, kSeparator };
  using MenuSlot = QMenu* MainMenus::*;
  using ItemSlot = QAction* MainMenus::*;
  using ItemList = std::array<QAction*, 5> MainMenus::*;
  using Command = void (MenuCommands::*)();
  using CommandWith = void (MenuCommands::*)(int);

  Kind kind = Kind::kItem;
  MenuSlot parent = nullptr;  // null: the menu bar itself
  MenuSlot menu = nullptr;    // the menu that a menu row makes
  ItemSlot item = nullptr;    // where an item row keeps its action ...
  ItemList list = nullptr;    // ... or the list and place in it
  int listIndex = 0;
  int textId = 0;                      // the caption's text; 0: the fixed caption
  const char* fixedCaption = nullptr;  // a caption that no text table changes
  Command command = nullptr;
  CommandWith commandWith = nullptr;  // run with the argument
  int argument = 0;
  bool padded = false;  // a blank on each side of the caption
  bool checkable = false;
  const char* shortcut = nullptr;  // several are separated by "; "
};

// The rows of the main window's menu bar, in the order they appear (main_menu_table.cpp).
std::span<const MenuRow> MainMenuRows();

// The main window's menu bar: built from the table, captioned from the text table, with the
// edition's visibility rules, the sign-in and document states and the reopen list.
class MainMenuBar {
 public:
  MainMenuBar(QMenuBar& bar, MenuCommands& commands);

  const MainMenus& Items() const { return items_; }
  void SetCaptions(const TextTable& texts, int edition);
  // The items a signed-in account can use, and the Sign Out caption on the bar itself.
  void SetSignedIn(bool signedIn, const TextTable& texts);
  // The short-title edition shows the Banner Ad menu only while a banner is open, so a banner
  // made there can also be deployed.
  void ShowDocumentKind(int kind, int edition);
  void SetDocumentState(bool modified, bool saveAsEnabled, bool hasBackground);
  void EnableBackgroundCommands(bool enabled);
  // Undo and Redo: enabled while there is a step, captioned with the step's name ("Undo Move"),
  // both in the texts of the table the captions were last set from.
  void ShowUndoState(bool canUndo, const std::string& undoName, bool canRedo,
                     const std::string& redoName);
  void ShowReopenList(const std::vector<ReopenList::MenuItem>& items);
  void CheckTextSize(int size);
  void CheckUnits(bool millimetres);
  void EnableAtStart();

 private:
  void AddRow(const MenuRow& row);
  QAction* AddItem(const MenuRow& row);
  void AddReopenItems();
  void GroupTextSizes();
  void ApplyEditionVisibility(int edition);

  struct UndoState {
    bool canUndo = false;
    std::string undoName;
    bool canRedo = false;
    std::string redoName;
  };

  QMenuBar& bar_;
  MenuCommands& commands_;
  MainMenus items_;
  // The table of the last SetCaptions; null before it.
  const TextTable* texts_ = nullptr;
  UndoState undoState_;
};

}  // namespace quelda

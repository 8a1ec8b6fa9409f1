#pragma once

// How to add a window to the program.
//
// Every secondary window is a panel that the pop-up host shows, one at a time, by its kind. To add
// one:
//  1. Write the panel class, a HostedPanel, in the library the window belongs to. Give its
//     constructor only the services it uses.
//  2. Give it a value in `enum class PanelKind` (controllers/panel_kind.h): the number the menus,
//     the stored settings and the hand-over know it by.
//  3. Add one PanelDescription row to the Register...Panels function of its library (for instance
//     RegisterEditorPanels in editor/editor_panels.cpp): the kind, the caption, the placement and
//     the function that builds the panel. Several kinds may share one panel class; the panel
//     learns its kind from InitialisePanel.
// The program's start-up calls each library's Register...Panels once, so nothing else names the
// class: the menus and the other windows just ask for the kind. A kind that nobody registered
// shows nothing.

#include <functional>
#include <map>
#include <string>

#include "controllers/panel_kind.h"

class QWidget;

namespace quelda {

class HostedPanel;
class TextTable;

// How the pop-up host window captions a panel.
enum class CaptionRule {
  kText,       // the text as it is
  kTextCut,    // the text cut before its first "..."
  kComputed,   // what the description's computeCaption returns (a signature file's name)
  kUnchanged,  // the caption stays what it was
};

// Where the host window goes. Every window ends centred on the screen; some are first put beside
// the main window, and the picture previews can be maximised.
enum class PanelPlacement {
  kCentred,
  kBesideMainWindow,
  kBesideMainWindowMaximisable,
};

// One window of the pop-up host.
struct PanelDescription {
  PanelKind kind = PanelKind::kNone;
  int captionTextId = 0;
  CaptionRule captionRule = CaptionRule::kText;
  PanelPlacement placement = PanelPlacement::kCentred;
  // Builds the panel inside the host window. Empty for a window whose panel is not written yet:
  // showing it closes what the host held and shows nothing.
  std::function<HostedPanel*(QWidget* host)> build;
  // The caption of a kComputed window.
  std::function<std::string()> computeCaption;
};

// What a panel asks of the window that hosts it, from inside its own button handlers.
class PanelWindow {
 public:
  virtual ~PanelWindow() = default;
  // Close and Cancel (stopRequest false), Stop and Cancel of a request (true).
  virtual void ClosePanel(bool stopRequest, PanelKind kind) = 0;
  // Shows `next` a moment later, outside the caller's handler, and runs its action step.
  virtual void StartActionTimer(PanelKind next) = 0;
};

// The windows the pop-up host knows, filled by each library's Register...Panels.
class PanelRegistry {
 public:
  // A later row of the same kind replaces the earlier one.
  void Register(PanelDescription description);
  // The kind's row, or null for a kind nobody registered.
  const PanelDescription* Find(PanelKind kind) const;

 private:
  std::map<PanelKind, PanelDescription> descriptions_;
};

// The caption a description gives its window (empty for kUnchanged).
std::string PanelCaption(const PanelDescription& description, const TextTable& texts);

}  // namespace quelda

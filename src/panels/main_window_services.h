#pragma once

#include <QString>
#include <string>

#include "controllers/deploy_progress.h"
#include "controllers/document_controller.h"
#include "controllers/panel_kind.h"
#include "controllers/print_settings.h"
#include "document/editor_preferences.h"
#include "imaging/bitmap.h"
#include "text/settings_store.h"

class QWidget;

namespace quelda {

class Dialogs;
class FrameRegistry;
class Shell;
class TextTable;
class CardDocument;

// The main window's page levels and editions.
inline constexpr int kPageOneLevel = 1;
inline constexpr int kPageTwoLevel = 2;
inline constexpr int kFullEdition = 1;
inline constexpr int kShortTitleEdition = 2;

// The open document as the frames see it: its file state, its changes and undo history, the
// picture being inserted, and what the frames share about the card on the screen.
class DocumentAccess {
 public:
  virtual ~DocumentAccess() = default;
  virtual DocumentController& Document() = 0;
  // Marks the document modified (or not) and enables the file commands that follow from it.
  virtual void SetDocumentState(bool modified, bool saveAsEnabled) = 0;
  // The picture being inserted or resized, as read (24-bit, full size).
  virtual Bitmap& PictureSource() = 0;
  // The card as it stands (Document().Info()). Read only: every change goes through Document(),
  // one command per edit, so that none misses its undo step or its change notice.
  virtual const CardDocument& Info() const = 0;
  // The same card for drawing it, and for nothing else: drawing a line measures it and keeps the
  // measured width and height in the object. That is layout rather than an edit (no undo step,
  // no change notice), and the card drawn on the canvas, in a preview or for deploy must be the
  // card itself so that the measures reach the file and the server.
  virtual CardDocument& CardForDrawing() = 0;
  // How the person has set up the editor (colours, folders, snap spacing, where the walk stands).
  virtual EditorPreferences& Preferences() = 0;
  // kCardDocument or kBannerDocument (Document().Kind()).
  virtual int DocumentKind() const = 0;
  // The notepad row that was current last time (the banner grid row); New, Open and Close set
  // it back to 0.
  virtual int BannerGridRow() const = 0;
  virtual void SetBannerGridRow(int row) = 0;
  // Where the canvas last placed the card image: its bounds in the card pane. A template that
  // follows the canvas's card size takes it.
  virtual void SetCardPlacement(const Rect& placement) = 0;
  virtual Rect CardPlacement() const = 0;
};

// What every window shows itself with: the texts, the dialogs, the desktop shell, the service
// addresses, the main window to place itself by, the edition and the text size.
class InterfaceContext {
 public:
  virtual ~InterfaceContext() = default;
  virtual const TextTable& Texts() const = 0;
  virtual Dialogs& GetDialogs() = 0;
  // Opens addresses in the person's browser or mail program.
  virtual Shell& GetShell() = 0;
  // Where the service server, the product web site and the street-map service are.
  virtual const ServiceAddresses& Addresses() const = 0;
  virtual QWidget* MainWidget() = 0;
  // 1 full edition, 2 short-title edition.
  virtual int Edition() const = 0;
  virtual int TextSize() const = 0;
  // Rebuilds every frame in the current colours and the given text size.
  virtual void ChangeTextSize(int size) = 0;
  virtual void WriteColourSettings() = 0;
};

// Page one and page two of the main window, and the information pages of page one.
class PageSwitcher {
 public:
  virtual ~PageSwitcher() = default;
  virtual int PageLevel() const = 0;
  virtual void EnterPageTwo() = 0;
  virtual void LeavePageTwo() = 0;
  // The information page that was current when page one was last disposed.
  virtual int RememberedPage() const = 0;
  // Shows an information page of page one (1 to 9).
  virtual void ShowInformationPage(int page) = 0;
  virtual void RefreshNavigation() = 0;
  // The card canvas frame that page one holds, or null (page two, or no canvas).
  virtual QWidget* CanvasFrame() = 0;
  // Page one's notepad and page two's steps and pages while they exist, as their builders add
  // them.
  virtual FrameRegistry& Frames() = 0;
};

// The pop-up host window's panels, and the end of the program that a settings run's panel brings.
class PanelHost {
 public:
  virtual ~PanelHost() = default;
  // Shows a panel of the pop-up host window by its kind.
  virtual void ShowPanel(PanelKind kind) = 0;
  // Hides the pop-up host window and disposes its panel.
  virtual void HidePopup() = 0;
  virtual bool SettingsRun() const = 0;
  // Ends the program (the pop-up host window does so when a settings run's window closes).
  virtual void TerminateProgram() = 0;
};

// What the card canvas shows in the main window: the status bar text, whether the status bar
// follows positions (Tools > Show > Position coordinates) or colours (Color blend), the hint
// panel, the Show hints switch, and the As the current style command.
class StatusDisplay {
 public:
  virtual ~StatusDisplay() = default;
  virtual void ShowCanvasHint(int textId) = 0;
  virtual void ShowStatusText(const std::string& text) = 0;
  virtual bool StatusShowsCoordinates() const = 0;
  virtual bool StatusShowsColourBlend() const = 0;
  virtual bool HintsShown() const = 0;
  virtual void SetHintsShown(bool shown) = 0;
  virtual void EnableCurrentStyleCommand(bool enabled) = 0;
  // Window > Show hints can be used only while the hint panel has room below the card.
  virtual void EnableShowHintsCommand(bool enabled) = 0;
};

// The account and what is done with the card: the account name, the deploy progress and what the
// print window shows and the print run prints with.
class AccountContext {
 public:
  virtual ~AccountContext() = default;
  virtual std::string AccountName() const = 0;
  virtual DeployProgress& Deploy() = 0;
  virtual PrintSettings& Printing() = 0;
};

// All of the main window's services together. The main window implements it; the frames never
// see the window class itself, so they can be built and tested on their own. Only the main window,
// the program's wiring (program entry, the online, mail and print wiring), the builders that
// hand the pieces on (each library's Register...Panels, the page builders of PageFrames, PageOne
// and PageTwo) and the tests' main-window fixture name it: every frame and panel takes just the
// interfaces above that it uses, or a small struct of them.
class MainWindowServices : public DocumentAccess,
                           public InterfaceContext,
                           public PageSwitcher,
                           public PanelHost,
                           public StatusDisplay,
                           public AccountContext {};

// A text of the table as the widgets show it.
QString TextOf(const TextTable& texts, int id);

}  // namespace quelda

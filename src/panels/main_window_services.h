#pragma once

#include <QString>
#include <string>

#include "controllers/deploy_progress.h"
#include "controllers/document_controller.h"
#include "controllers/print_settings.h"
#include "document/editor_preferences.h"
#include "imaging/bitmap.h"
#include "text/settings_store.h"

class QWidget;

namespace quelda {

class Dialogs;
class Shell;
class TLang;
class TPage2;
class CardDocument;

// The main window's page levels and editions.
inline constexpr int kPageOneLevel = 1;
inline constexpr int kPageTwoLevel = 2;
inline constexpr int kFullEdition = 1;
inline constexpr int kShortTitleEdition = 2;

// What the frames and panels reach in the main window. The main window implements it; the
// frames never see the window class itself, so they can be built and tested on their own.
class MainWindowServices {
 public:
  virtual ~MainWindowServices() = default;

  // The open document: its file state, its changes and its undo history.
  virtual DocumentController& Document() = 0;
  // Marks the document modified (or not) and enables the file commands that follow from it.
  virtual void SetDocumentState(bool modified, bool saveAsEnabled) = 0;
  // The picture being inserted or resized, as read (24-bit, full size).
  virtual Bitmap& PictureSource() = 0;
  // The open card (Document().Info()); change it only through Document().
  virtual CardDocument& Info() = 0;
  // How the person has set up the editor (colours, folders, snap spacing, where the walk stands).
  virtual EditorPreferences& Preferences() = 0;
  virtual const TLang& Texts() const = 0;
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

  virtual int PageLevel() const = 0;
  // kCardDocument or kBannerDocument (Document().Kind()).
  virtual int DocumentKind() const = 0;
  virtual void EnterPageTwo() = 0;
  virtual void LeavePageTwo() = 0;
  // The information page that was current when page one was last disposed.
  virtual int RememberedPage() const = 0;
  // Shows an information page of page one (1 to 9).
  virtual void ShowInformationPage(int page) = 0;
  virtual void RefreshNavigation() = 0;
  // The notepad row that was current last time (the banner grid row); New, Open and Close set
  // it back to 0.
  virtual int BannerGridRow() const = 0;
  virtual void SetBannerGridRow(int row) = 0;
  // Page two while it is shown, else null.
  virtual TPage2* PageTwo() = 0;

  // What the print window shows and the print run prints with.
  virtual PrintSettings& Printing() = 0;

  virtual std::string AccountName() const = 0;
  virtual DeployProgress& Deploy() = 0;
  virtual bool SettingsRun() const = 0;
  // Ends the program (the pop-up host window does so when a settings run's window closes).
  virtual void TerminateProgram() = 0;

  // Shows a panel of the pop-up host window by its kind.
  virtual void ShowPanel(int kind) = 0;
  // Hides the pop-up host window and disposes its panel.
  virtual void HidePopup() = 0;
  virtual void ShowCanvasHint(int textId) = 0;

  // What the card canvas shows in the main window: the status bar text, whether the status bar
  // follows positions (Tools > Show > Position coordinates) or colours (Color blend), the Show
  // hints switch, and the As the current style command.
  virtual void ShowStatusText(const std::string& text) = 0;
  virtual bool StatusShowsCoordinates() const = 0;
  virtual bool StatusShowsColourBlend() const = 0;
  virtual bool HintsShown() const = 0;
  virtual void SetHintsShown(bool shown) = 0;
  virtual void EnableCurrentStyleCommand(bool enabled) = 0;
  // Window > Show hints can be used only while the hint panel has room below the card.
  virtual void EnableShowHintsCommand(bool enabled) = 0;
  // Where the canvas last placed the card image: its bounds in the card pane. A template that
  // follows the canvas's card size takes it.
  virtual void SetCardPlacement(const Rect& placement) = 0;
  virtual Rect CardPlacement() const = 0;
};

// A text of the table as the widgets show it.
QString TextOf(const TLang& texts, int id);

}  // namespace quelda

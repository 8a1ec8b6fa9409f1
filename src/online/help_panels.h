#pragma once

#include <QPixmap>
#include <functional>
#include <vector>

#include "online/help_pages.h"
#include "panels/hosted_panel.h"
#include "panels/panel_button.h"

class QLabel;
class QPlainTextEdit;

namespace quelda {

class ColourStrip;
class DocumentAccess;
class InterfaceContext;
class PageSwitcher;
class PanelRegistry;
class PanelWindow;

// What the help windows use of the main window: the colours, the texts, and the main window and
// the card canvas that the pages show pictures of.
struct HelpServices {
  DocumentAccess& document;
  InterfaceContext& ui;
  PageSwitcher& pages;
};

// Takes, full size, the picture of the program's window that a help page shows; a null pixmap
// when that window cannot be pictured now.
using HelpPictureTaker = std::function<QPixmap(HelpPicture picture)>;

// The pictures that need no more than the main window itself: the whole window and the card
// canvas on page one.
QPixmap TakeMainWindowPicture(const HelpServices& main, HelpPicture picture);

// The help windows: graphics help, introduction, the tutorials and About. Without a picture
// taker the pages picture the main window and its canvas only; the program gives one that
// builds the other windows out of sight.
void RegisterHelpPanels(PanelRegistry& registry, HelpServices main, PanelWindow& window,
                        HelpPictureTaker takePicture = {});

// A help window that steps through pages with Back and Next: each page has a title, a short
// text and, where it helps, a picture of the program's own window taken as the page is shown.
class HelpPagesPanel final : public HostedPanel {
 public:
  HelpPagesPanel(HelpServices main, PanelWindow& window, HelpPictureTaker takePicture,
                 QWidget* parent = nullptr);

  void InitialisePanel(PanelKind kind) override;
  void BackClick();
  void NextClick();
  void CloseClick();

  int PageIndex() const { return page_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  QLabel& Title() const { return *title_; }
  QLabel& Text() const { return *text_; }
  QLabel& Picture() const { return *picture_; }
  QLabel& PictureCaption() const { return *caption_; }
  QLabel& Position() const { return *position_; }
  PanelButton& BackButton() const { return *back_; }
  PanelButton& NextButton() const { return *next_; }
  PanelButton& CloseButton() const { return *close_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void ShowPage(int page);

  HelpServices main_;
  PanelWindow& window_;
  HelpPictureTaker takePicture_;
  std::vector<HelpPage> pages_;
  int page_ = 0;
  QLabel* title_;
  QLabel* text_;
  QLabel* picture_;
  QLabel* caption_;
  QLabel* position_;
  ColourStrip* strip_;
  PanelButton* back_;
  PanelButton* next_;
  PanelButton* close_;
  ButtonLooks looks_;
};

// The About window: the program's name and version and the licences of its libraries, in a
// read-only text that scrolls.
class AboutPanel final : public HostedPanel {
 public:
  AboutPanel(HelpServices main, PanelWindow& window, QWidget* parent = nullptr);

  void InitialisePanel(PanelKind kind) override;
  void CloseClick();

  QPlainTextEdit& Pane() const { return *pane_; }
  PanelButton& CloseButton() const { return *close_; }

 private:
  HelpServices main_;
  PanelWindow& window_;
  QPlainTextEdit* pane_;
  ColourStrip* strip_;
  PanelButton* close_;
};

}  // namespace quelda

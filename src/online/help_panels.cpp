/*
 * Registers the stepping help panels and the About panel, and implements both. Each registration
 * holds a build closure that captures the services, the panel window and, for stepping panels, a
 * picture taker, so panels are made on demand inside the host. Both panels work in two stages: the
 * constructor makes the widgets and wires the buttons, then InitialisePanel sets colours, captions
 * and content and fixes the size. In HelpPagesPanel, ShowPage then redraws everything from the
 * current page index.
 */
#include "online/help_panels.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <algorithm>

#include "online/help_pages.h"
#include "panels/colour_strip.h"
#include "panels/main_window_services.h"
#include "panels/panel_description.h"
#include "panels/ui_colours.h"

namespace quelda {

namespace {

using K = PanelKind;

// Caption ids: tutorials use kTextPrevious, kTextNextStep and kTextEndTour, and every other help
// window uses kTextBack, kTextNext and kTextClose.
constexpr int kTextBack = 131;
constexpr int kTextNext = 132;
constexpr int kTextClose = 601;
constexpr int kTextNextStep = 1223;
constexpr int kTextPrevious = 1224;
constexpr int kTextEndTour = 1225;
// Fixed layout of the help panels. Above the strip, the pages panel stacks 10 + 28 + 170 + 220 +
// 18 + 18 + 10 = 474 pixels.
constexpr int kWidth = 520;
constexpr int kMargin = 10;
constexpr int kTitleHeight = 28;
constexpr int kTextHeight = 170;
constexpr int kPictureHeight = 220;
constexpr int kCaptionHeight = 18;
constexpr int kPositionHeight = 18;
constexpr int kAboutPaneHeight = 330;
constexpr ButtonStripLook kStripLook = {24, 9};

// One stepping help window: its kind, the text id of its caption and where the host places it.
struct HelpWindow {
  PanelKind kind;
  int captionTextId;
  PanelPlacement placement;
};

// The tutorials stand beside the main window so that the person can follow them there.
constexpr HelpWindow kSteppingWindows[] = {
    {K::kGraphicsMenu, 600 /* Help -- Graphics Menu */, PanelPlacement::kCentred},
    {K::kIntroduction, 800 /* Help -- Introduction */, PanelPlacement::kCentred},
    {K::kIntroTutorial, 1210 /* Tutorial */, PanelPlacement::kBesideMainWindow},
    {K::kTutorialDesign, 1210 /* Tutorial */, PanelPlacement::kBesideMainWindow},
    {K::kTutorialEmail, 1210 /* Tutorial */, PanelPlacement::kBesideMainWindow},
    {K::kTutorialEmailAgain, 1210 /* Tutorial */, PanelPlacement::kBesideMainWindow},
};

// A null picture stays null, so ShowPage drops the caption too. Otherwise the picture is scaled to
// fit the room at its own aspect ratio: 1000×500 into 500×220 gives 440×220.
QPixmap FitInto(const QPixmap& picture, QSize room) {
  if (picture.isNull()) return {};
  return picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The panel takes the pane colour, the strip its own colour, and each listed button the
// strip-button face, all from the document's current window colours.
void ColourButtons(const HelpServices& main, QWidget& panel, ColourStrip& strip,
                   std::initializer_list<PanelButton*> buttons) {
  const WindowColours& colours = main.document.Preferences().windowColours;
  PaintBackground(panel, colours.Get(colour_slot::kPane));
  strip.SetColour(colours.Get(colour_slot::kStrip));
  for (PanelButton* button : buttons) button->SetFace(colours.Get(colour_slot::kStripButton));
}

}  // namespace

// Only the main window and the card have a source here; any other picture gives a null pixmap, and
// its page shows neither picture nor caption. A source with no width or height also gives a null
// pixmap instead of a grab.
QPixmap TakeMainWindowPicture(const HelpServices& main, HelpPicture picture) {
  QWidget* source = nullptr;
  if (picture == HelpPicture::kMainWindow) source = main.ui.MainWidget();
  if (picture == HelpPicture::kCard) source = main.pages.CanvasFrame();
  if (source == nullptr || source->width() <= 0 || source->height() <= 0) return {};
  return source->grab();
}

void RegisterHelpPanels(PanelRegistry& registry, HelpServices main, PanelWindow& window,
                        HelpPictureTaker takePicture) {
  // Without a taker from the caller, pictures are grabbed from the running program through
  // TakeMainWindowPicture.
  if (!takePicture)
    takePicture = [main](HelpPicture picture) { return TakeMainWindowPicture(main, picture); };
  for (const HelpWindow& help : kSteppingWindows)
    registry.Register({.kind = help.kind,
                       .captionTextId = help.captionTextId,
                       .placement = help.placement,
                       .build = [main, &window, takePicture](QWidget* host) -> HostedPanel* {
                         return new HelpPagesPanel(main, window, takePicture, host);
                       }});
  // About gives no placement, so it takes whatever default the registry applies.
  registry.Register({.kind = K::kAbout,
                     .captionTextId = 199 /* About */,
                     .build = [main, &window](QWidget* host) -> HostedPanel* {
                       return new AboutPanel(main, window, host);
                     }});
}

HelpPagesPanel::HelpPagesPanel(HelpServices main, PanelWindow& window, HelpPictureTaker takePicture,
                               QWidget* parent)
    : HostedPanel(parent),
      main_(main),
      window_(window),
      takePicture_(std::move(takePicture)),
      title_(new QLabel(this)),
      text_(new QLabel(this)),
      picture_(new QLabel(this)),
      caption_(new QLabel(this)),
      position_(new QLabel(this)),
      strip_(new ColourStrip(0, this)),
      back_(new PanelButton(0, strip_)),
      next_(new PanelButton(0, strip_)),
      close_(new PanelButton(0, strip_)) {
  // Move events then arrive with no button held, so mouseMoveEvent can reset the button looks as
  // the pointer passes over the panel.
  setMouseTracking(true);
  QFont bold = title_->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  title_->setFont(bold);
  text_->setWordWrap(true);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picture_->setAlignment(Qt::AlignCenter);
  caption_->setAlignment(Qt::AlignCenter);
  QFont small = caption_->font();
  small.setItalic(true);
  caption_->setFont(small);
  position_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  next_->SetBold(true);
  // next_ is made bold, back_ and close_ are not, and looks_ tracks all three.
  for (PanelButton* button : {back_, next_, close_}) looks_.Add(*button);
  back_->onClick = [this] { BackClick(); };
  next_->onClick = [this] { NextClick(); };
  close_->onClick = [this] { CloseClick(); };
}

void HelpPagesPanel::InitialisePanel(PanelKind kind) {
  HostedPanel::InitialisePanel(kind);
  ColourButtons(main_, *this, *strip_, {back_, next_, close_});
  const TextTable& texts = main_.ui.Texts();
  const bool tutorial = IsTutorial(kind);
  back_->SetCaption(TextOf(texts, tutorial ? kTextPrevious : kTextBack));
  next_->SetCaption(TextOf(texts, tutorial ? kTextNextStep : kTextNext));
  close_->SetCaption(TextOf(texts, tutorial ? kTextEndTour : kTextClose));
  // The pages are rebuilt on every initialisation, so they follow the current text table and kind.
  pages_ = BuildHelpPages(kind, texts);

  // Widgets stack down at full inner width (500), with top running past each one. The strip starts
  // at 474.
  const int inner = kWidth - 2 * kMargin;
  int top = kMargin;
  title_->setGeometry(kMargin, top, inner, kTitleHeight);
  top += kTitleHeight;
  text_->setGeometry(kMargin, top, inner, kTextHeight);
  top += kTextHeight;
  picture_->setGeometry(kMargin, top, inner, kPictureHeight);
  top += kPictureHeight;
  caption_->setGeometry(kMargin, top, inner, kCaptionHeight);
  top += kCaptionHeight;
  position_->setGeometry(kMargin, top, inner, kPositionHeight);
  top += kPositionHeight + kMargin;
  const int stripHeight =
      PlaceButtonStrip(*strip_, {back_, next_, close_}, kWidth, top, kStripLook);
  setFixedSize(kWidth, top + stripHeight);
  // Each initialisation starts again at the first page.
  ShowPage(0);
}

void HelpPagesPanel::ShowPage(int page) {
  // With no pages, nothing is redrawn and page_ keeps its value.
  if (pages_.empty()) return;
  // Clamping lets Back on page one and Next on the last page leave the page as it is: -1 becomes
  // 0, and PageCount() becomes PageCount() - 1.
  page_ = std::clamp(page, 0, PageCount() - 1);
  const HelpPage& shown = pages_[static_cast<std::size_t>(page_)];
  title_->setText(ShownText(shown.title));
  text_->setText(ShownText(shown.text));
  // The picture is taken again on every showing, so it shows the program as it is at that moment.
  const QPixmap picture = shown.picture == HelpPicture::kNone || !takePicture_
                              ? QPixmap()
                              : FitInto(takePicture_(shown.picture), picture_->size());
  picture_->setPixmap(picture);
  // The caption names the window only while its picture is there.
  caption_->setText(picture.isNull() ? QString() : ShownText(shown.caption));
  // One-based for the reader: the third of twelve pages reads "3 / 12".
  position_->setText(QStringLiteral("%1 / %2").arg(page_ + 1).arg(PageCount()));
  // The buttons are dimmed at either end; with a single page both are.
  back_->SetDimmed(page_ == 0);
  next_->SetDimmed(page_ == PageCount() - 1);
}

void HelpPagesPanel::BackClick() { ShowPage(page_ - 1); }

void HelpPagesPanel::NextClick() { ShowPage(page_ + 1); }

void HelpPagesPanel::CloseClick() { window_.ClosePanel(false, PanelKind::kNone); }

void HelpPagesPanel::mouseMoveEvent(QMouseEvent* event) {
  // Clears the button looks before the base handler runs.
  looks_.ResetAll();
  HostedPanel::mouseMoveEvent(event);
}

AboutPanel::AboutPanel(HelpServices main, PanelWindow& window, QWidget* parent)
    : HostedPanel(parent),
      main_(main),
      window_(window),
      pane_(new QPlainTextEdit(this)),
      strip_(new ColourStrip(0, this)),
      close_(new PanelButton(0, strip_)) {
  // The text can be read and selected but not edited.
  pane_->setReadOnly(true);
  close_->SetBold(true);
  close_->onClick = [this] { CloseClick(); };
}

void AboutPanel::InitialisePanel(PanelKind kind) {
  HostedPanel::InitialisePanel(kind);
  ColourButtons(main_, *this, *strip_, {close_});
  close_->SetCaption(TextOf(main_.ui.Texts(), kTextClose));
  // Built again on each initialisation from the current text table.
  pane_->setPlainText(ShownText(AboutText(main_.ui.Texts())));
  pane_->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, kAboutPaneHeight);
  // The strip starts one margin below the pane: 10 + 330 + 10 = 350.
  const int top = 2 * kMargin + kAboutPaneHeight;
  const int stripHeight = PlaceButtonStrip(*strip_, {close_}, kWidth, top, kStripLook);
  setFixedSize(kWidth, top + stripHeight);
}

void AboutPanel::CloseClick() { window_.ClosePanel(false, PanelKind::kNone); }

}  // namespace quelda

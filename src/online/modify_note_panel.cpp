/*
 * Builds and shows the notes window's text. Each notes kind maps to a fixed list of pieces:
 * non-negative numbers are text ids looked up in the text table, and negative markers stand for
 * spacing, the program's name, the signature page or the card's address. InitialisePanel renders
 * the current signature and joins the note; for Hotmail and Yahoo it also puts the rendered page
 * on the clipboard after the loopback question. The same kind decides whether the Print button
 * shows, and printing sends the pane's plain text to a printer the person chooses.
 */
#include "online/modify_note_panel.h"

#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextDocument>
#include <initializer_list>

#include "controllers/panel_kind.h"
#include "document/card_document.h"
#include "online/mail_services.h"
#include "online/mail_setup_run.h"
#include "online/popup_host.h"
#include "panels/colour_strip.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextClose = 601;
constexpr int kTextPrint = 2805;
constexpr int kWidth = 520;
constexpr int kPaneHeight = 330;
constexpr int kMargin = 10;
constexpr int kButtonPadding = 24;
constexpr int kButtonExtraHeight = 9;

// The pieces a note is joined from: text ids, and these markers.
enum Piece : int {
  // Markers are negative so that, in the lists below, they stand apart from the text ids, which
  // are all positive.
  kBlank = -1,      // one space
  kBreak = -2,      // two line feeds
  kProgram = -3,    // the program's name
  kSignature = -4,  // the signature page
  kComma = -5,
  kCardAddress = -6,  // the card's address on the service server
  kLineFeed = -7,
};

using Pieces = std::initializer_list<int>;

// Outlook Express and Outlook share this note; only the program name, looked up per kind, differs
// between them.
constexpr Pieces kModifiedNote = {
    1091,   kBlank, kProgram, kBlank, 1092, kBlank, kProgram, kBlank, 1093, kBlank, kProgram,
    kComma, kBlank, 1094,     kBreak, 1095, kBreak, 1096,     kBreak, 1097, kBreak, 1098};
// Same opening as the modified-program note, then EarthLink's own texts, ending with the signature
// page itself.
constexpr Pieces kEarthLinkNote = {
    1091,   kBlank, kProgram, kBlank, 1092, kBlank, kProgram, kBlank, 1093, kBlank, kProgram,
    kComma, kBlank, 1294,     kBreak, 1295, kBreak, 1296,     kBreak, 1297, kBreak, kSignature};
// The manual steps with the card's address inline; after the address comes a single line feed
// rather than a blank line.
constexpr Pieces kOtherNote = {1085,         kBlank, 1086,      kBreak, 1095,   kBreak,
                               1096,         kBreak, 1097,      kBreak, 1087,   kBlank,
                               kCardAddress, kBlank, kLineFeed, 1088,   kBreak, kSignature};
constexpr Pieces kHotmailNote = {1422,   kBreak, 1423,       kBreak, 1424,   kBreak, 1425,
                                 kBreak, 1426,   kBreak,     1427,   kBreak, 1428,   kBlank,
                                 1431,   kBreak, kSignature, kBreak, 1429,   kBlank, 1430};
constexpr Pieces kYahooNote = {2422, kBreak, 2423,       kBreak, 2424, kBreak, 2425, kBreak,
                               2426, kBreak, 2432,       kBreak, 2427, kBreak, 2428, kBlank,
                               2431, kBreak, kSignature, kBreak, 2429, kBlank, 2430};
constexpr Pieces kOtherComputerNote = {2800,   kBlank, 2801,   kBreak, 2802,
                                       kBreak, 2803,   kBreak, 2804};
constexpr Pieces kBannerNote = {3020,   kBreak, 3021,   kBreak, 3022,   kBreak, 3023,
                                kBlank, 3024,   kBlank, 3025,   kBlank, 3026,   kBreak,
                                3027,   kBreak, 3028,   kBlank, 3029,   kBreak, 3030,
                                kBreak, 3031,   kBreak, 3032};

// Kinds without a list give null, which makes BuildNoteText return an empty note.
const Pieces* PiecesOf(PanelKind kind) {
  switch (kind) {
    case PanelKind::kExpressNotes:
    case PanelKind::kOutlookNotes:
      return &kModifiedNote;
    case PanelKind::kEarthLinkNotes:
      return &kEarthLinkNote;
    case PanelKind::kOtherProgramNotes:
      return &kOtherNote;
    case PanelKind::kHotmailSettings:
      return &kHotmailNote;
    case PanelKind::kYahooSettings:
      return &kYahooNote;
    case PanelKind::kOtherComputer:
      return &kOtherComputerNote;
    case PanelKind::kBannerHelp:
      return &kBannerNote;
    default:
      return nullptr;
  }
}

bool IsWebMail(PanelKind kind) {
  return kind == PanelKind::kHotmailSettings || kind == PanelKind::kYahooSettings;
}

// Both web mail notes print, as do the other-computer and banner notes; the notes that follow a
// program set-up do not.
bool IsPrintable(PanelKind kind) {
  return IsWebMail(kind) || kind == PanelKind::kOtherComputer || kind == PanelKind::kBannerHelp;
}

}  // namespace

// The name is looked up per kind and fills every kProgram marker, so one list serves both Outlook
// Express and Outlook.
std::string NoteProgramName(PanelKind kind, const TextTable& texts) {
  switch (kind) {
    case PanelKind::kExpressNotes:
      return texts.LookupText(321);
    case PanelKind::kOutlookNotes:
      return texts.LookupText(322);
    case PanelKind::kEarthLinkNotes:
      return texts.LookupText(323);
    case PanelKind::kHotmailSettings:
      return texts.LookupText(325);
    case PanelKind::kYahooSettings:
      return texts.LookupText(326);
    case PanelKind::kOtherComputer:
      return texts.LookupText(1627);
    case PanelKind::kBannerHelp:
      return texts.LookupText(3018);
    default:
      return {};
  }
}

std::string BuildNoteText(PanelKind kind, const TextTable& texts, const NoteParts& parts) {
  const Pieces* pieces = PiecesOf(kind);
  if (!pieces) return {};
  // Looked up once per note, even for lists with no kProgram marker.
  const std::string program = NoteProgramName(kind, texts);
  std::string note;
  for (const int piece : *pieces) {
    switch (piece) {
      case kBlank:
        note += ' ';
        break;
      case kBreak:
        note += "\n\n";
        break;
      case kProgram:
        note += program;
        break;
      case kSignature:
        note += parts.signaturePage;
        break;
      case kComma:
        note += ',';
        break;
      case kCardAddress:
        // The address is joined as is: root R and account A give R?card=A, with the account name
        // as typed and not normalised as PreviewClick does.
        note += parts.serverRoot + "?card=" + parts.accountName;
        break;
      case kLineFeed:
        note += '\n';
        break;
      default:
        // Any number that is not a marker is a text id.
        note += texts.LookupText(piece);
    }
  }
  return note;
}

// The buttons are children of the strip, so they are placed within it; both join looks_ so
// mouseMoveEvent can reset them together.
ModifyNotePanel::ModifyNotePanel(MailServices& mail, QWidget* parent)
    : HostedPanel(parent),
      mail_(mail),
      pane_(new QPlainTextEdit(this)),
      strip_(new ColourStrip(0, this)),
      close_(new PanelButton(0, strip_)),
      print_(new PanelButton(0, strip_)) {
  // Mouse tracking delivers moves with no button pressed, which mouseMoveEvent relies on.
  setMouseTracking(true);
  pane_->setReadOnly(true);
  close_->SetBold(true);
  for (PanelButton* button : {close_, print_}) looks_.Add(*button);
  close_->onClick = [this] { CloseClick(); };
  print_->onClick = [this] { PrintClick(); };
}

void ModifyNotePanel::InitialisePanel(PanelKind kind) {
  HostedPanel::InitialisePanel(kind);
  const TextTable& texts = mail_.Interface().Texts();
  const WindowColours& colours = mail_.Document().Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  strip_->SetColour(colours.Get(colour_slot::kStrip));
  for (PanelButton* button : {close_, print_})
    button->SetFace(colours.Get(colour_slot::kStripButton));
  close_->SetCaption(TextOf(texts, kTextClose));
  print_->SetCaption(TextOf(texts, kTextPrint));
  // Print is shown only for the web mail, other-computer and banner notes.
  print_->setVisible(IsPrintable(kind));

  // Rendered from the signature settings as they stand when the window is initialised; each
  // initialisation renders again.
  const std::string page = RenderCurrentSignature(mail_);
  pane_->setPlainText(ShownText(BuildNoteText(
      kind, texts,
      {page, mail_.Interface().Addresses().serverRoot, mail_.Account().AccountName()})));
  // Web mail takes the signature pasted into its settings. The host shows the panel only after
  // this, so the question about a signature on this computer comes before the note, not behind it.
  if (IsWebMail(kind) && SignatureRootAccepted(mail_))
    mail_.GetClipboard().SetText(ShownText(page));

  // Fixed layout: the pane sits 10 pixels in from the edges, 500 wide and 330 high. The strip
  // starts at y 350, and the window's height is 350 plus whatever height PlaceButtonStrip returns.
  pane_->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, kPaneHeight);
  const int top = 2 * kMargin + kPaneHeight;
  const int stripHeight = PlaceButtonStrip(*strip_, {close_, print_}, kWidth, top,
                                           {kButtonPadding, kButtonExtraHeight});
  setFixedSize(kWidth, top + stripHeight);
}

// Closes with no follow-up window.
void ModifyNotePanel::CloseClick() { mail_.Popup().ClosePanel(false, PanelKind::kNone); }

// The note's text on the printer the person chooses, titled with the program's name; a printer
// that fails is not reported.
void ModifyNotePanel::PrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  // The job is named after the note's program; if the person cancels the printer dialog, nothing
  // prints.
  printer.setDocName(ShownText(NoteProgramName(Kind(), mail_.Interface().Texts())));
  if (!mail_.Interface().GetDialogs().ChoosePrinter(printer)) return;
  QTextDocument document;
  // A fresh document built from the pane's text, so the printout carries exactly what the window
  // shows, as plain text.
  document.setPlainText(pane_->toPlainText());
  document.print(&printer);
}

void ModifyNotePanel::mouseMoveEvent(QMouseEvent* event) {
  // The buttons' looks are reset before the base handler runs, on every move over the panel
  // itself.
  looks_.ResetAll();
  HostedPanel::mouseMoveEvent(event);
}

}  // namespace quelda

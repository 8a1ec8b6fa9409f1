/*
 * Provides the program's dialogs through Qt's standard dialogs. Stored text is Windows-1252: it is
 * converted to UTF-8 QStrings on the way in and back to Windows-1252 on the way out, while file
 * paths and the folder stay UTF-8. Each dialog opens modally on Parent(), which is the owner from
 * SetOwner while one is set, otherwise the parent given at construction. A cancelled dialog maps
 * to an empty result or to DialogAnswer::kCancel.
 */
#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "base/codepage.h"
#include "platform/colour_dialog_custom_colours.h"
#include "platform/qt_text_painter.h"

namespace quelda {

namespace {

// This is the upper bound of the copies spin box; the lower bound is 1.
constexpr int kMaxCopies = 999;

QString FromStored(const std::string& text) { return QString::fromUtf8(Windows1252ToUtf8(text)); }
std::string ToStored(const QString& text) { return Utf8ToWindows1252(text.toUtf8().toStdString()); }

QMessageBox::Icon IconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::kError:
      return QMessageBox::Critical;
    case MessageKind::kWarning:
      return QMessageBox::Warning;
    case MessageKind::kQuestion:
      return QMessageBox::Question;
    case MessageKind::kInformation:
      // Information breaks out to the shared fallback below, which also covers any value outside
      // the listed kinds.
      break;
  }
  return QMessageBox::Information;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk:
      return QMessageBox::Ok;
    case MessageButtons::kOkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::kCancel:
      return QMessageBox::Cancel;
    case MessageButtons::kYesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::kYesCancel:
      return QMessageBox::Yes | QMessageBox::Cancel;
    case MessageButtons::kYesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

DialogAnswer AnswerOf(int button) {
  switch (button) {
    case QMessageBox::Ok:
      return DialogAnswer::kOk;
    case QMessageBox::Yes:
      return DialogAnswer::kYes;
    case QMessageBox::No:
      return DialogAnswer::kNo;
    default:
      // Any button that is not Ok, Yes or No, including Cancel, counts as cancel.
      return DialogAnswer::kCancel;
  }
}

// "Card files (*.ac)|*.ac" becomes "Card files (*.ac) (*.ac)" as Qt lists name filters.
QStringList QtNameFilters(const std::string& filter) {
  // Qt separates the patterns inside one filter with spaces, so the semicolons between them are
  // replaced; for example, "*.bmp;*.gif" becomes "*.bmp *.gif".
  QStringList filters;
  for (const auto& [name, patterns] : ParseFileFilter(filter)) {
    QString qtPatterns = FromStored(patterns);
    qtPatterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << FromStored(name) + QStringLiteral(" (") + qtPatterns + QStringLiteral(")");
  }
  return filters;
}

QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
ColorRef FromQColor(const QColor& c) {
  return MakeColorRef(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                      static_cast<std::uint8_t>(c.blue()));
}

Font FromQFont(const QFont& qfont, const Font& base) {
  // Starting from `base` keeps every field the font dialog does not set, such as the colour.
  Font font = base;
  font.face = ToStored(qfont.family());
  // Qt reports a point size of -1 for a font sized in pixels; in that case the base size is kept.
  font.SetSize(qfont.pointSize() > 0 ? qfont.pointSize() : base.Size());
  font.bold = qfont.bold();
  font.italic = qfont.italic();
  font.underline = qfont.underline();
  font.strikeOut = qfont.strikeOut();
  return font;
}

}  // namespace

DialogAnswer QtDialogs::Message(const MessageRequest& request) {
  const QString caption =
      request.caption.empty() ? QApplication::applicationName() : FromStored(request.caption);
  QMessageBox box(IconOf(request.kind), caption, FromStored(request.text),
                  ButtonsOf(request.buttons), Parent());
  return AnswerOf(box.exec());
}

std::optional<FileDialogResult> QtDialogs::ChooseFile(const FileDialogRequest& request) {
  const bool saving = request.mode == FileDialogRequest::Mode::kSave;
  QFileDialog dialog(Parent(), FromStored(request.title));
  dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = QtNameFilters(request.filter);
  dialog.setNameFilters(filters);
  // filterIndex counts from 1, so 2 selects filters[1]; 0 or an out-of-range value leaves Qt's
  // default selection.
  if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
    dialog.selectNameFilter(filters[request.filterIndex - 1]);
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  if (!request.initialFolder.empty())
    dialog.setDirectory(QString::fromUtf8(request.initialFolder.c_str()));
  if (!request.fileName.empty()) dialog.selectFile(QString::fromUtf8(request.fileName.c_str()));
  // Overwrite confirmation is Qt's default, so the option is set to the inverse of
  // overwritePrompt.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.options.overwritePrompt);
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setSizeGripEnabled(request.options.resizable);
  // Cancelling, or accepting with nothing selected, returns nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  FileDialogResult result;
  result.path = dialog.selectedFiles().first().toUtf8().toStdString();
  // The result is back in 1-based form; a filter that is not found gives -1 + 1 = 0.
  result.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return result;
}

std::optional<Font> QtDialogs::ChooseFont(const Font& initial) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, ToQFont(initial), Parent());
  if (!ok) return std::nullopt;
  return FromQFont(chosen, initial);
}

std::optional<ColorRef> QtDialogs::ChooseColour(ColourRequest& request) {
  // The custom colours are loaded into Qt's dialog before it opens and read back afterwards. The
  // request therefore receives any changes to them even when the dialog is cancelled.
  LoadDialogCustomColours(request.customColours);
  const QColor chosen = QColorDialog::getColor(ToQColor(request.initial), Parent());
  request.customColours = SavedDialogCustomColours();
  // Qt returns an invalid colour when the dialog is cancelled.
  if (!chosen.isValid()) return std::nullopt;
  return FromQColor(chosen);
}

std::optional<int> QtDialogs::ChoosePrint(int copies) {
  bool ok = false;
  const int chosen = QInputDialog::getInt(Parent(), QApplication::applicationName(),
                                          QStringLiteral("Copies"), copies, 1, kMaxCopies, 1, &ok);
  if (!ok) return std::nullopt;
  return chosen;
}

bool QtDialogs::ChoosePrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, Parent());
  // Acceptance counts only when the printer is left with at least one copy.
  return dialog.exec() == QDialog::Accepted && printer.copyCount() >= 1;
}

QWidget* QtDialogs::SetOwner(QWidget* owner) {
  // The previous owner is returned so the caller can put it back afterwards.
  QWidget* previous = owner_;
  owner_ = owner;
  return previous;
}

std::optional<std::string> QtDialogs::InputBox(const InputRequest& request) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(Parent(), FromStored(request.caption), FromStored(request.prompt),
                            QLineEdit::Normal, FromStored(request.value), &ok);
  if (!ok) return std::nullopt;
  return ToStored(text);
}

}  // namespace quelda

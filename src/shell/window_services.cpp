/*
 * Implements the panel-facing service interface by forwarding each call to the main window or to
 * the object it reaches: document commands, menus, startup sequence, settings and status strip.
 * Only the last canvas hint, the card placement, the banner grid row and the frame registry are
 * held here. No call is buffered, so each result reflects the window's state at the time of the
 * call.
 */
#include "shell/window_services.h"

#include <QAction>
#include <QLabel>

#include "document/card_document.h"
#include "document/stored_preferences.h"
#include "editor/canvas/card_canvas.h"
#include "editor/page_one.h"
#include "panels/ui_colours.h"
#include "shell/document_commands.h"
#include "shell/main_menu_bar.h"
#include "shell/main_window.h"
#include "shell/startup_sequence.h"

namespace quelda {

DocumentController& WindowServices::Document() { return window_.Document(); }

void WindowServices::SetDocumentState(bool modified, bool saveAsEnabled) {
  window_.Documents().SetDocumentState(modified, saveAsEnabled);
}

Bitmap& WindowServices::PictureSource() { return window_.PictureSource(); }

const CardDocument& WindowServices::Info() const { return window_.Info(); }

// Returns the same card document as Info, but without const, for drawing.
CardDocument& WindowServices::CardForDrawing() { return window_.Info(); }
EditorPreferences& WindowServices::Preferences() { return window_.EditorSettings(); }

const TextTable& WindowServices::Texts() const { return window_.Texts(); }

// Both the dialogs and the shell are dereferenced without a check, so the environment must provide
// them.
Dialogs& WindowServices::GetDialogs() { return *window_.Environment().dialogs; }

Shell& WindowServices::GetShell() { return *window_.Environment().shell; }

const ServiceAddresses& WindowServices::Addresses() const { return window_.Addresses(); }

QWidget* WindowServices::MainWidget() { return &window_; }

int WindowServices::Edition() const { return window_.Edition(); }

int WindowServices::TextSize() const { return window_.TextSize(); }

void WindowServices::ChangeTextSize(int size) { window_.ChangeTextSize(size); }

void WindowServices::WriteColourSettings() {
  // The window colours are converted to their stored form before being written.
  window_.Settings().WriteWindowColours(StoredColoursOf(window_.EditorSettings().windowColours));
}

int WindowServices::PageLevel() const { return window_.PageLevel(); }

int WindowServices::DocumentKind() const { return window_.Document().Kind(); }

void WindowServices::EnterPageTwo() { window_.EnterPageTwo(); }

void WindowServices::LeavePageTwo() { window_.LeavePageTwo(); }

int WindowServices::RememberedPage() const { return window_.RememberedPage(); }

void WindowServices::ShowInformationPage(int page) { window_.ShowInformationPage(page); }

void WindowServices::RefreshNavigation() { window_.RefreshNavigation(); }

QWidget* WindowServices::CanvasFrame() {
  // Returns null while no first page exists.
  const PageOne* page = window_.CurrentPageOne();
  return page ? page->CanvasFrame() : nullptr;
}

PrintSettings& WindowServices::Printing() { return window_.Printing(); }

std::string WindowServices::AccountName() const { return window_.Session().Name(); }

DeployProgress& WindowServices::Deploy() { return window_.Deploy(); }

// Reports whether the startup sequence ran a settings argument.
bool WindowServices::SettingsRun() const { return window_.Startup().SettingsRun(); }

void WindowServices::TerminateProgram() { window_.TerminateProgram(); }

void WindowServices::ShowPanel(PanelKind kind) { window_.ShowPanel(kind); }

void WindowServices::HidePopup() { window_.HidePopup(); }

void WindowServices::ShowCanvasHint(int textId) {
  // The hint is recorded even when no canvas is found, so LastCanvasHint still reports it.
  lastCanvasHint_ = textId;
  if (CardCanvas* canvas = FindCanvas(*this)) canvas->ShowHintText(textId);
}

void WindowServices::ShowStatusText(const std::string& text) {
  // Without a status label, the text is dropped.
  if (QLabel* status = window_.WindowStrips().status) status->setText(ShownText(text));
}

bool WindowServices::StatusShowsCoordinates() const {
  return window_.Menus().positionCoordinates->isChecked();
}

bool WindowServices::StatusShowsColourBlend() const {
  return window_.Menus().colourBlend->isChecked();
}

bool WindowServices::HintsShown() const { return window_.Preferences().showHints; }

void WindowServices::SetHintsShown(bool shown) {
  // The preference and the menu check are changed together so they stay in step.
  window_.Preferences().showHints = shown;
  window_.Menus().showHints->setChecked(shown);
}

void WindowServices::EnableCurrentStyleCommand(bool enabled) {
  window_.Menus().asCurrentStyle->setEnabled(enabled);
}

void WindowServices::EnableShowHintsCommand(bool enabled) {
  window_.Menus().showHints->setEnabled(enabled);
}

}  // namespace quelda

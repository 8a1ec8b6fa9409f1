#pragma once

#include "panels/frame_registry.h"
#include "panels/main_window_services.h"

namespace quelda {

class MainWindow;

// The main window's services as the frames and panels see them, each routed to the part of the
// window that provides it: the shared objects and the pages to the window, the file state to the
// document commands, the check items and enabling to the menu bar. It also keeps what only the
// frames share: the last canvas hint, where the canvas placed the card and the notepad row.
class WindowServices final : public MainWindowServices {
 public:
  explicit WindowServices(MainWindow& window) : window_(window) {}

  DocumentController& Document() override;
  void SetDocumentState(bool modified, bool saveAsEnabled) override;
  Bitmap& PictureSource() override;
  const CardDocument& Info() const override;
  CardDocument& CardForDrawing() override;
  EditorPreferences& Preferences() override;
  const TextTable& Texts() const override;
  Dialogs& GetDialogs() override;
  Shell& GetShell() override;
  const ServiceAddresses& Addresses() const override;
  QWidget* MainWidget() override;
  int Edition() const override;

  int TextSize() const override;
  void ChangeTextSize(int size) override;
  void WriteColourSettings() override;

  int PageLevel() const override;
  int DocumentKind() const override;
  void EnterPageTwo() override;
  void LeavePageTwo() override;
  int RememberedPage() const override;
  void ShowInformationPage(int page) override;
  void RefreshNavigation() override;
  QWidget* CanvasFrame() override;
  FrameRegistry& Frames() override { return frames_; }
  int BannerGridRow() const override { return bannerGridRow_; }
  void SetBannerGridRow(int row) override { bannerGridRow_ = row; }

  PrintSettings& Printing() override;
  std::string AccountName() const override;
  DeployProgress& Deploy() override;
  bool SettingsRun() const override;
  void TerminateProgram() override;

  void ShowPanel(PanelKind kind) override;
  void HidePopup() override;
  void ShowCanvasHint(int textId) override;
  int LastCanvasHint() const { return lastCanvasHint_; }

  void ShowStatusText(const std::string& text) override;
  bool StatusShowsCoordinates() const override;
  bool StatusShowsColourBlend() const override;
  bool HintsShown() const override;
  void SetHintsShown(bool shown) override;
  void EnableCurrentStyleCommand(bool enabled) override;
  void EnableShowHintsCommand(bool enabled) override;
  void SetCardPlacement(const Rect& placement) override { cardPlacement_ = placement; }
  Rect CardPlacement() const override { return cardPlacement_; }

 private:
  MainWindow& window_;
  int lastCanvasHint_ = 0;
  Rect cardPlacement_;
  int bannerGridRow_ = 0;
  FrameRegistry frames_;
};

}  // namespace quelda

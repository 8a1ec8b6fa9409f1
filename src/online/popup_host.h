#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "online/request_client.h"
#include "panels/panel_description.h"

class QMenu;
class QAction;

namespace quelda {

class HostFileMenuClient;
class HostedPanel;
class DocumentAccess;
class InterfaceContext;
class PageSwitcher;
class PanelHost;
class RequestEngine;
class ProgressPanel;

// What the pop-up host uses of the main window: the main window it places itself by, the texts,
// the end of a settings run, and what its own windows (help, progress) are built with.
struct PopupHostServices {
  DocumentAccess& document;
  InterfaceContext& ui;
  PageSwitcher& pages;
  PanelHost& panels;
};

// The pop-up host window: every secondary window of the program is a panel that this window
// shows, one at a time, by its kind. It disposes what it held, creates the panel the kind's
// description builds, sizes itself around it, captions itself and shows itself on top.
//
// It is also the window of the request engine: the engine shows its progress panels here, and a
// panel shown by anyone else abandons the answer the engine waits for.
class PopupHost final : public QMainWindow, public RequestWindow, public PanelWindow {
 public:
  static constexpr int kCloseDelayMs = 200;
  static constexpr int kActionTimerMs = 500;

  explicit PopupHost(PopupHostServices services, QWidget* parent = nullptr);
  ~PopupHost() override;

  // The windows this host shows. The host registers the request progress windows itself; each
  // library registers its own windows.
  PanelRegistry& Panels() { return registry_; }
  // Whether the kind has a window whose panel can be built.
  bool HasPanel(PanelKind kind) const;
  // What ActionTimer does after showing the next panel kind (a request, the print run).
  void SetActionStep(PanelKind kind, std::function<void()> step) {
    actionSteps_[kind] = std::move(step);
  }
  // The request engine whose requests this window shows; its request state is the window's.
  void AttachEngine(RequestEngine* engine) { engine_ = engine; }
  RequestEngine* Engine() const { return engine_; }

  void ShowPanel(PanelKind kind) override;
  // PanelWindow.
  void ClosePanel(bool stopRequest, PanelKind kind) override;
  void DisposePanel() override;
  // RequestWindow.
  void HideWindow() override { hide(); }
  void SetSendGauge(int position) override;
  void SetReceiveGauge(std::int64_t position, std::int64_t maximum) override;
  // A panel hands over to the next panel kind without doing it inside its own handler.
  void StartActionTimer(PanelKind nextPanelKind) override;
  void ActionTimerFired();
  // A moment after a panel closed: the panel is disposed, and a settings run ends the program.
  void CloseTimerFired();
  // The application lost activation: the window goes behind the main window.
  void ApplicationDeactivated();

  // The kind on the screen; kNone while the window is hidden.
  PanelKind ShownKind() const { return panelKind_; }
  AwaitedAnswer RequestState() const;
  void SetRequestState(AwaitedAnswer state);
  PanelKind NextPanelKind() const { return nextPanelKind_; }
  HostedPanel* CurrentPanel() const { return panels_.empty() ? nullptr : panels_.back(); }
  // The open panel that answers the File menu, if any.
  HostFileMenuClient* FileMenuClient() const;
  ProgressPanel* Progress() const;
  QMenu* FileMenu() const { return fileMenu_; }
  bool CloseTimerRunning() const { return closeTimer_.isActive(); }
  bool ActionTimerRunning() const { return actionTimer_.isActive(); }
  // Set by Close or Stop on the print progress (kind 66); the print run reads it.
  bool printCancelRequested = false;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void RegisterProgressPanels();
  HostedPanel* CreatePanel(const PanelDescription& description);
  void PlaceAndShow(const PanelDescription& description, HostedPanel& panel);
  void WindowHidden();

  PopupHostServices services_;
  RequestEngine* engine_ = nullptr;
  PanelRegistry registry_;
  std::map<PanelKind, std::function<void()>> actionSteps_;
  std::vector<HostedPanel*> panels_;
  QWidget* host_;
  QMenu* fileMenu_;
  PanelKind panelKind_ = PanelKind::kNone;
  // The request state while no engine is attached.
  AwaitedAnswer requestState_ = AwaitedAnswer::kNothing;
  PanelKind nextPanelKind_ = PanelKind::kNone;
  QTimer closeTimer_;
  QTimer actionTimer_;
};

}  // namespace quelda

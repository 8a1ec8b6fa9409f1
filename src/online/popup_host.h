#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "online/request_client.h"

class QMenu;
class QAction;

namespace quelda {

class HostFileMenuClient;
class HostedPanel;
class MainWindowServices;
class RequestEngine;
class ProgressPanel;

// The pop-up host window: every secondary window of the program is a panel that this window
// shows, one at a time, by a numeric panel kind. It disposes what it held, creates the panel for
// the kind, sizes itself around it, captions itself and shows itself on top.
//
// It is also the window of the request engine: the engine shows its progress panels here, and a
// panel shown by anyone else abandons the answer the engine waits for.
class PopupHost final : public QMainWindow, public RequestWindow {
 public:
  using PanelFactory = std::function<HostedPanel*(int kind, QWidget* parent)>;
  static constexpr int kCloseDelayMs = 200;
  static constexpr int kActionTimerMs = 500;

  explicit PopupHost(MainWindowServices& services, QWidget* parent = nullptr);
  ~PopupHost() override;

  // Every panel kind is registered by the program's wiring; a kind of the table without a factory
  // shows nothing, like a kind outside the table. Kind 1 and the progress kinds are built in.
  void RegisterPanel(int kind, PanelFactory factory);
  bool HasPanel(int kind) const;
  // What ActionTimer does after showing the next panel kind (a request, the print run).
  void SetActionStep(int kind, std::function<void()> step) { actionSteps_[kind] = std::move(step); }
  // The caption of the signature template kinds 11 and 12 (the signature file's name).
  std::function<std::string(int kind)> signatureCaption;
  // The request engine whose requests this window shows; its request state is the window's.
  void AttachEngine(RequestEngine* engine) { engine_ = engine; }
  RequestEngine* Engine() const { return engine_; }

  void ShowPanel(int kind) override;
  void ClosePanel(bool stopRequest, int kind);
  void DisposePanel() override;
  // RequestWindow.
  void HideWindow() override { hide(); }
  void SetSendGauge(int position) override;
  void SetReceiveGauge(std::int64_t position, std::int64_t maximum) override;
  // A panel hands over to the next panel kind without doing it inside its own handler.
  void StartActionTimer(int nextPanelKind);
  void ActionTimerFired();
  // A moment after a panel closed: the panel is disposed, and a settings run ends the program.
  void CloseTimerFired();
  // The application lost activation: the window goes behind the main window.
  void ApplicationDeactivated();

  int PanelKind() const { return panelKind_; }
  AwaitedAnswer RequestState() const;
  void SetRequestState(AwaitedAnswer state);
  int NextPanelKind() const { return nextPanelKind_; }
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
  HostedPanel* CreatePanel(int kind);
  void ShowKeptProgress();
  void PlaceAndShow(int kind, HostedPanel& panel);
  void WindowHidden();

  MainWindowServices& services_;
  RequestEngine* engine_ = nullptr;
  std::map<int, PanelFactory> factories_;
  std::map<int, std::function<void()>> actionSteps_;
  std::vector<HostedPanel*> panels_;
  QWidget* host_;
  QMenu* fileMenu_;
  int panelKind_ = 0;
  // The request state while no engine is attached.
  AwaitedAnswer requestState_ = AwaitedAnswer::kNothing;
  int nextPanelKind_ = 0;
  QTimer closeTimer_;
  QTimer actionTimer_;
};

}  // namespace quelda

#pragma once

#include <QWidget>

#include "controllers/panel_kind.h"

namespace quelda {

// A panel that the pop-up host window shows: it is created for a panel kind, sized by its own
// size hint, and gets a clean-up call before the host disposes it.
class HostedPanel : public QWidget {
 public:
  explicit HostedPanel(QWidget* parent = nullptr) : QWidget(parent) {}
  virtual void InitialisePanel(PanelKind kind) { kind_ = kind; }
  virtual void CleanUp() {}
  PanelKind Kind() const { return kind_; }

 private:
  PanelKind kind_ = PanelKind::kNone;
};

// A panel that answers the pop-up host's File menu (the window colours panel: open a colours
// file, save one, go back to the default colours). The host shows that menu only for such a panel.
class HostFileMenuClient {
 public:
  virtual ~HostFileMenuClient() = default;
  virtual void OpenColoursFile() = 0;
  virtual void SaveColoursFile() = 0;
  virtual void DefaultColours() = 0;
};

}  // namespace quelda

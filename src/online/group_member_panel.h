#pragma once

#include <QString>
#include <array>
#include <map>

#include "panels/hosted_panel.h"
#include "panels/hover_topics.h"
#include "panels/panel_button.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace quelda {

class ColourStrip;
class DocumentAccess;
class InterfaceContext;
class PanelRegistry;

// The member window of the group members window (kinds 88 "Add" and 89 "Modify"): a destination
// group of four edits under blank labels with a Browse button, the "Use the banner" box, and
// Apply, Cancel and an uncaptioned button in the strip. It is a frame without data: nothing typed
// or ticked is stored, and its buttons act on nothing. The group roll-out itself is done with
// the command-line tool's merge and deploy.
class GroupMemberPanel final : public HostedPanel {
 public:
  static constexpr int kEdits = 4;

  // Help topics: the text shown for each.
  enum Topic { kTopicOpening = 3004, kTopicUse = 3011, kTopicEdit = 3017 };

  GroupMemberPanel(InterfaceContext& ui, DocumentAccess& document, QWidget* parent = nullptr);

  void InitialisePanel(PanelKind kind) override;
  void HoverTopic(int topic);

  QLineEdit& Edit(int index) const { return *edits_.at(index); }
  QLabel& EditLabel(int index) const { return *labels_.at(index); }
  QCheckBox& UseBox() const { return *use_; }
  QGroupBox& Destination() const { return *destination_; }
  PanelButton& BrowseButton() const { return *browse_; }
  PanelButton& ApplyButton() const { return *apply_; }
  PanelButton& CancelButton() const { return *cancel_; }
  PanelButton& BlankButton() const { return *blank_; }
  int HelpTopic() const { return topic_; }
  QString HelpShown() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void BuildDestination();
  void BuildStrip();
  void LayOut();
  void WatchTopic(QWidget& control, int topic);

  InterfaceContext& ui_;
  DocumentAccess& document_;
  int topic_ = 0;
  HoverTopics topics_;
  QGroupBox* destination_ = nullptr;
  std::array<QLabel*, kEdits> labels_{};
  std::array<QLineEdit*, kEdits> edits_{};
  PanelButton* browse_ = nullptr;
  QCheckBox* use_ = nullptr;
  QLabel* help_ = nullptr;
  ColourStrip* strip_ = nullptr;
  PanelButton* apply_ = nullptr;
  PanelButton* cancel_ = nullptr;
  PanelButton* blank_ = nullptr;
  ButtonLooks looks_;
};

// Registers the two member windows with the pop-up host.
void RegisterGroupMemberPanels(PanelRegistry& registry, InterfaceContext& ui,
                               DocumentAccess& document);

}  // namespace quelda

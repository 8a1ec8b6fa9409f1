#pragma once

#include <QWidget>

#include "panels/panel_button.h"

class QLabel;
class QTableWidget;

namespace quelda {

class ColourStrip;
class DocumentAccess;
class InterfaceContext;
class PanelHost;

// The members frame of the group members window: "Group members" over an empty one-column grid
// of 100 rows on the left, "Preview the card and banner on line" on the right, and Add, Delete
// and Modify in the strip below. Add and Modify open the member windows; the grid stays empty and
// Delete only changes its look, as the frame holds no data.
class GroupMembersFrame final : public QWidget {
 public:
  static constexpr int kRows = 100;

  GroupMembersFrame(InterfaceContext& ui, DocumentAccess& document, PanelHost& panels,
                    QWidget* parent = nullptr);

  // Takes the current window colours and texts; called each time the window is shown.
  void Initialise();
  void AddClick();
  void ModifyClick();
  // Enter in the grid: the next row, from the last one back to the first.
  void NextRow();

  QTableWidget& Grid() const { return *grid_; }
  QLabel& MembersHeading() const { return *membersHeading_; }
  QLabel& PreviewHeading() const { return *previewHeading_; }
  PanelButton& AddButton() const { return *add_; }
  PanelButton& DeleteButton() const { return *delete_; }
  PanelButton& ModifyButton() const { return *modify_; }
  PanelButton& SpareButton() const { return *spare_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Colour();
  void LayOut();

  InterfaceContext& ui_;
  DocumentAccess& document_;
  PanelHost& panels_;
  QWidget* left_ = nullptr;
  QWidget* right_ = nullptr;
  QLabel* membersHeading_ = nullptr;
  QLabel* previewHeading_ = nullptr;
  QTableWidget* grid_ = nullptr;
  ColourStrip* strip_ = nullptr;
  PanelButton* add_ = nullptr;
  PanelButton* delete_ = nullptr;
  PanelButton* modify_ = nullptr;
  PanelButton* spare_ = nullptr;
  ButtonLooks looks_;
};

}  // namespace quelda

#pragma once

#include <vector>

#include "editor/information/information_page.h"
#include "editor/information/information_rows.h"

class QGridLayout;

namespace quelda {

class LabelBox;
class LockButton;
class TextBox;
struct InformationContext;

// A page of label-and-text rows: the business name lines, the name lines, or the seven phone or
// e-mail lines of a tab. Each keystroke goes into the document at once.
class LinePage final : public InformationPage {
 public:
  struct Row {
    LineRow ids;
    LabelBox* label = nullptr;
    TextBox* text = nullptr;
    LockButton* lock = nullptr;  // the name parts share the one of row 2
  };

  LinePage(LinePageKind kind, int section, InformationContext& context, QWidget* parent = nullptr);

  void Reload() override;
  void RefreshLocks() override;

  LinePageKind Kind() const { return kind_; }
  const std::vector<Row>& Rows() const { return rows_; }
  // The row of a place on the page (1 to 7), null when the page has none there.
  const Row* RowAt(int row) const;

  // What the widgets report.
  void LabelChosen(const Row& row, int index);
  void TextTyped(const Row& row);
  void LockClicked(const Row& row);

 private:
  void BuildRow(const LineRow& ids, QGridLayout& grid, int gridRow);
  void ApplyStoredLabel(const Row& row);
  void NamePicked(const Row& row, int index);
  std::int32_t CardLineOf(const Row& row) const;
  void SetText(const Row& row, const std::string& stored);

  LinePageKind kind_;
  InformationContext& context_;
  std::vector<Row> rows_;
  LockButton* nameLock_ = nullptr;
  bool building_ = false;
};

}  // namespace quelda

#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "editor/information/row_rules.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace quelda {

struct InformationContext;

// The label list of one row, and the small editor of the person's own label that takes its
// place after "Customize...". The list is built from the document and reports the person's
// choices; the page that holds it decides what they mean.
class LabelBox final : public QWidget {
 public:
  LabelBox(std::int32_t labelId, InformationContext& context, QWidget* parent = nullptr);

  std::int32_t LabelId() const { return labelId_; }
  QComboBox* List() const { return list_; }
  QLineEdit* Editor() const { return editor_; }
  bool EditorOpen() const;

  // Builds the list as the document has it now and selects `selection` (-1 for none), without
  // reporting a choice.
  void Fill(int selection);
  // The stored label choice as a list position (-1 for none), before any row rule.
  int StoredIndex() const;
  void Select(int selection);
  int Selection() const;
  LabelListShape Shape() const;
  QString EntryText(int index) const;

  // What the person does: a choice from the list (also the own label just stored).
  std::function<void(int index)> onChoice;
  void Choose(int index);

  // The editor starts with the current own label; OK (or Enter) stores it and chooses it, Cancel
  // shows the list again with the stored choice. An empty label counts as Cancel.
  void OpenCustomEditor();
  void AcceptCustomLabel();
  void CancelCustomLabel();

 private:
  std::int32_t labelId_;
  InformationContext& context_;
  QComboBox* list_;
  QWidget* editorPanel_;
  QLineEdit* editor_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace quelda

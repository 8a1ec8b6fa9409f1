/*
 * Writes style changes into the card through the document controller: a line's font is modified on
 * a copy and written back whole, and the default style object is rewritten inside one undoable
 * edit announced as added or changed.
 */
#include "editor/style/style_editor.h"

#include "controllers/document_controller.h"
#include "document/card_document.h"
#include "document/object_ids.h"

namespace quelda {

bool StyleEditor::ChangeLineFont(std::int32_t id, const std::function<void(Font&)>& change) {
  const CardObject* line = document_.Info().FindObject(id);
  if (!line) return false;
  // A line without its own font starts from DefaultLineFont, so the change is applied to a
  // complete font.
  Font font = line->font ? *line->font : DefaultLineFont();
  change(font);
  document_.SetObjectFont(id, font);
  return true;
}

void StyleEditor::SetDefaultStyle(const CurrentStyle& style) {
  // Looked up before the edit begins, so the announcement can say whether the default style was
  // added or changed.
  const bool existed = document_.Info().FindObject(object_id::kDefaultStyle) != nullptr;
  DocumentController::Edit edit =
      document_.BeginEdit(DocumentController::UndoStep::kNew, "Default Font");
  CardObject* defaultStyle = edit.Card().SetObject(object_id::kDefaultStyle, "default");
  defaultStyle->font = DefaultStyleFont(style);
  defaultStyle->brush = Brush{0xFFFFFF, BrushStyle::kClear};
  edit.Changed(existed ? DocumentChangeKind::kObjectChanged : DocumentChangeKind::kObjectAdded,
               object_id::kDefaultStyle);
}

}  // namespace quelda

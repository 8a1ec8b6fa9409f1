#include "editor/style/style_editor.h"

#include "controllers/document_controller.h"
#include "document/card_document.h"
#include "document/object_ids.h"

namespace quelda {

bool StyleEditor::ChangeLineFont(std::int32_t id, const std::function<void(Font&)>& change) {
  if (!document_.Info().FindObject(id)) return false;
  document_.Checkpoint();
  CardObject* line = document_.Info().FindObject(id);
  if (!line->font) line->font = DefaultLineFont();
  change(*line->font);
  document_.Announce({DocumentChangeKind::kObjectChanged, id});
  return true;
}

void StyleEditor::SetDefaultStyle(const CurrentStyle& style) {
  CardDocument& info = document_.Info();
  const bool existed = info.FindObject(object_id::kDefaultStyle) != nullptr;
  document_.Checkpoint();
  CardObject* defaultStyle = info.SetObject(object_id::kDefaultStyle, "default");
  defaultStyle->font = DefaultStyleFont(style);
  defaultStyle->brush = Brush{0xFFFFFF, BrushStyle::kClear};
  document_.Announce(
      {existed ? DocumentChangeKind::kObjectChanged : DocumentChangeKind::kObjectAdded,
       object_id::kDefaultStyle});
}

}  // namespace quelda

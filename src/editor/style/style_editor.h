#pragma once

#include <cstdint>
#include <functional>

#include "document/font.h"
#include "document/object_ids.h"
#include "editor/style/line_style.h"

namespace quelda {

class DocumentController;

// What a style change writes into the card: each change is one undo step, announced as a change
// of the object it concerns. The caller marks the document modified.
class StyleEditor {
 public:
  explicit StyleEditor(DocumentController& document) : document_(document) {}

  // Gives the line a font when it has none and changes it. False when there is no such object.
  bool ChangeLineFont(std::int32_t id, const std::function<void(Font&)>& change);
  // The card's default style (object 903, text "default") takes the style's font and a clear
  // brush; new lines take their look from it.
  void SetDefaultStyle(const CurrentStyle& style);

 private:
  DocumentController& document_;
};

// Ids of inserted pictures (their full-size copies lie 10000 above).
constexpr bool IsInsertedPictureId(std::int32_t id) {
  return id >= object_id::kFirstPicture && id < object_id::kFirstFullSizeCopy;
}

}  // namespace quelda

/*
 * Carries an object, and the tag it shows, from press to release, and sizes or places the card.
 * StartMove copies the object's area and image (and the shown tag's) into move_ and takes them out
 * of the card picture. FollowMove updates the rectangles and repaints old and new places.
 * FinishMove makes one undo step and puts every object back into the picture. The frame drags keep
 * their state in frame_ and turn card pixels into pane coordinates by adding the card's offset.
 * Each Follow or Finish call needs its Start first, since it dereferences move_ or frame_.
 */
#include <optional>
#include <unordered_set>

#include "controllers/document_controller.h"
#include "document/card_document.h"
#include "document/information_catalogue.h"
#include "editor/canvas/canvas_editor.h"
#include "editor/canvas/canvas_tools.h"
#include "panels/main_window_services.h"

// Drags: an object (and its shown tag) with the pointer, and the card's size and place.
namespace quelda {

namespace {

// The hint shown while an object moves.
constexpr int kMovingHint = 3;

}  // namespace

// ---- Moving an object ----

void CanvasEditor::StartMove(std::int32_t id, CardPoint at) {
  // Selecting first puts the object in the style bar before it moves.
  SelectCardObject(id);
  const CardObject& object = *Info().FindObject(id);
  const Rect area = surface_.CurrentArea(object);
  // The tag fields stay zero or empty unless the checks below find a tag to carry.
  ObjectMove move{id, ObjectDrag(area, at), area, surface_.ObjectImage(id), 0, {}, {}, {}};
  const std::int32_t tagId = TagOf(id);
  const CardObject* tag = tagId ? Info().FindObject(tagId) : nullptr;
  // A tag goes along only while its line shows it and the tag itself is not hidden.
  if (object.tagShown && tag && !tag->hidden) {
    move.tagId = tagId;
    move.tagStart = move.tagArea = surface_.CurrentArea(*tag);
    move.tagImage = surface_.ObjectImage(tagId);
  }
  std::unordered_set<std::int32_t> excluded{id};
  if (move.tagId) excluded.insert(move.tagId);
  move_ = std::move(move);
  // Exclude takes the moving objects out of the card picture; the area it gives back is repainted,
  // grown by one pixel on each side.
  Changed(Inflated(surface_.Exclude(std::move(excluded)), 1));
  ShowCoordinates(area);
}

void CanvasEditor::FollowMove(CardPoint at) {
  // Requires the move that StartMove began.
  ObjectMove& move = *move_;
  const Rect before = Union(move.area, move.tagArea);
  move.area = move.drag.MovedTo(at, surface_.Width(), surface_.Height());
  // The offset is measured from the drag's start, so the tag keeps its distance: an object dragged
  // from left 40 to 55 gives dx 15, and a tag that started at 10 is drawn at 25.
  const int dx = move.area.left - move.drag.Start().left;
  const int dy = move.area.top - move.drag.Start().top;
  if (move.tagId) move.tagArea = Offset(move.tagStart, dx, dy);
  Changed(Inflated(Union(before, Union(move.area, move.tagArea)), 1));
  ShowCoordinates(move.area);
  view_.ShowHint(kMovingHint);
}

void CanvasEditor::FinishMove(CardPoint at) {
  // move_ is emptied before the edit, so the drag is over while its announcements run.
  ObjectMove move = std::move(*move_);
  move_.reset();
  const Rect before = Inflated(Union(move.area, move.tagArea), 1);
  // The drop can differ from the last FollowMove area because it takes the snap spacing.
  const Rect dropped = move.drag.ReleasedAt(at, surface_.Width(), surface_.Height(),
                                            services_.document.Preferences().snapSpacing);
  const int dx = dropped.left - move.drag.Start().left;
  const int dy = dropped.top - move.drag.Start().top;
  const std::int32_t tagId = TagOf(move.id);
  const CardObject* tag = tagId ? Info().FindObject(tagId) : nullptr;
  // The drop is announced after the canvas has put the moved objects back into its picture.
  std::optional<DocumentController::Edit> edit;
  // A drop at the starting place makes no undo step and does not mark the document modified.
  if (dx != 0 || dy != 0) {
    edit.emplace(
        services_.document.Document().BeginEdit(DocumentController::UndoStep::kNew, "Move"));
    edit->Card().MoveObject(move.id, dropped.left, dropped.top);
    edit->Changed(DocumentChangeKind::kObjectChanged, move.id);
    // A tag moves with its line, shown or not, so that it is beside the line when shown.
    if (tag) {
      edit->Card().MoveObject(tagId, tag->left + dx, tag->top + dy);
      edit->Changed(DocumentChangeKind::kObjectChanged, tagId);
    }
  }
  // An empty exclusion puts every object back; the union also repaints where the drag last drew.
  Changed(Union(before, surface_.Exclude({})));
  if (edit) {
    edit.reset();
    MarkModified();
  }
  SelectCardObject(move.id);
  ShowCoordinates(dropped);
  // Not forced, so the page changes only when it is not already the current one.
  BringPageForward(move.id, false);
}

// ---- Card size and position ----

void CanvasEditor::StartFrameMove(CardPoint at) {
  const CardDocument& info = Info();
  // The card in pane coordinates: its place comes from the document, its size from the surface.
  const Rect card{info.CardLeft(), info.CardTop(), info.CardLeft() + surface_.Width(),
                  info.CardTop() + surface_.Height()};
  // A card at pane (20,30) pressed at card pixel (5,7) gives pane point (25,37).
  const CardPoint pane{at.x + info.CardLeft(), at.y + info.CardTop()};
  const auto kind =
      mode_ == canvas_tool::kSize ? CardFrameDrag::Kind::kSize : CardFrameDrag::Kind::kPosition;
  frame_ = FrameMove{CardFrameDrag(kind, card, pane, paneWidth_, paneHeight_), card};
  view_.SetHintPanelHidden(true);
  view_.PaneChanged();
}

void CanvasEditor::FollowFrameMove(CardPoint at) {
  const CardPoint pane{at.x + Info().CardLeft(), at.y + Info().CardTop()};
  frame_->outline = frame_->drag.Outline(pane);
  if (frame_->drag.GetKind() == CardFrameDrag::Kind::kSize)
    ShowStatus(SizeText(WidthOf(frame_->outline), HeightOf(frame_->outline)));
  view_.PaneChanged();
}

void CanvasEditor::FinishFrameMove(CardPoint at) {
  const CardPoint pane{at.x + Info().CardLeft(), at.y + Info().CardTop()};
  const Rect outline = frame_->drag.Outline(pane);
  const bool sized = frame_->drag.GetKind() == CardFrameDrag::Kind::kSize;
  // Only an outline that differs from where the drag started changes the document.
  const bool changed = outline != frame_->drag.Start();
  frame_.reset();
  view_.SetHintPanelHidden(false);
  if (changed) {
    // The geometry is sent as "left,top,width,height": an outline from (20,30) to (420,330) gives
    // "20,30,400,300".
    services_.document.Document().SetCardGeometry(
        std::to_string(outline.left) + "," + std::to_string(outline.top) + "," +
            std::to_string(WidthOf(outline)) + "," + std::to_string(HeightOf(outline)),
        sized ? "Card Size" : "Card Position");
    MarkModified();
  } else {
    // With nothing changed, repainting the pane is enough to clear the outline.
    view_.PaneChanged();
  }
  if (sized) ShowStatus(SizeText(WidthOf(outline), HeightOf(outline)));
  // Every frame drag ends in the move mode.
  SetMode(canvas_tool::kMove);
}

}  // namespace quelda

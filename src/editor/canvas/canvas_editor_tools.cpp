#include <memory>

#include "controllers/document_controller.h"
#include "document/card_document.h"
#include "document/information_catalogue.h"
#include "document/object_ids.h"
#include "document/tag_placement.h"
#include "editor/canvas/canvas_editor.h"
#include "editor/information/notepad.h"
#include "editor/information/notepad_rows.h"
#include "panels/frame_registry.h"
#include "panels/main_window_services.h"
#include "platform/dialogs.h"
#include "text/lang.h"

// The tools' actions on one object: font, solid or transparent, order, hiding and erasing, tags,
// the card colour, and the information page of a line.
namespace quelda {

namespace {

constexpr int kTextEraseQuestion = 134;
// A tag shown with the tool is the line's height from it, with no further gap.
constexpr int kTagGapOnCanvas = 0;

bool IsPictureId(std::int32_t id) {
  return id >= object_id::kFirstPicture && id < object_id::kFirstFullSizeCopy;
}

// A tag is the label object shown beside a value line.
bool IsTag(std::int32_t id) { return LineOf(id) != 0 && TagOf(LineOf(id)) == id; }

}  // namespace

// ---- Tools on one object ----

void CanvasEditor::ChooseFont(std::int32_t id) {
  const CardObject* object = Info().FindObject(id);
  if (!object || object->picture) return;
  const std::optional<Font> chosen =
      services_.ui.GetDialogs().ChooseFont(object->font ? *object->font : DefaultLineFont());
  if (!chosen) return;
  services_.document.Document().SetObjectFont(id, *chosen);
  MarkModified();
  // The bar keeps showing the selection, with the new font when the line is the selected one.
  ShowSelectedStyle();
}

void CanvasEditor::ToggleSolid(std::int32_t id) {
  if (!Info().FindObject(id)) return;
  DocumentController::Edit edit = services_.document.Document().BeginEdit(
      DocumentController::UndoStep::kNew, "Solid / Transparent");
  CardObject* object = edit.Card().FindObject(id);
  if (object->picture) {
    // Pictures are shared between snapshots and objects, so the toggled one is a new picture.
    auto toggled = std::make_shared<Picture>(*object->picture);
    toggled->transparent = !toggled->transparent;
    // The object's colour is the key that drawing and the card file take for transparency.
    if (toggled->transparent) object->colour = toggled->transparentColour;
    object->picture = std::move(toggled);
  } else if (!object->brush) {
    object->brush = Brush{Info().GetBackgroundColour(), BrushStyle::kClear};
  } else {
    object->brush->style =
        object->brush->style == BrushStyle::kClear ? BrushStyle::kSolid : BrushStyle::kClear;
  }
  edit.Changed(DocumentChangeKind::kObjectChanged, id);
  MarkModified();
}

void CanvasEditor::BringToFront(std::int32_t id) {
  if (!Info().FindObject(id)) return;
  services_.document.Document().BringToFront(id);
  MarkModified();
}

void CanvasEditor::SendToBack(std::int32_t id) {
  if (!Info().FindObject(id)) return;
  services_.document.Document().SendToBack(id);
  MarkModified();
}

void CanvasEditor::HideOrErase(std::int32_t id, bool forcePage) {
  const CardObject* object = Info().FindObject(id);
  if (!object) return;
  if (IsPictureId(id)) {
    const DialogAnswer answer =
        services_.ui.GetDialogs().Message({MessageKind::kWarning,
                                           MessageButtons::kYesNo,
                                           services_.ui.Texts().LookupText(kTextEraseQuestion),
                                           {}});
    if (answer != DialogAnswer::kYes) {
      SelectCardObject(id);
      return;
    }
    const std::int32_t copyId = id + object_id::kFullSizeCopyOffset;
    {
      DocumentController::Edit edit = services_.document.Document().BeginEdit(
          DocumentController::UndoStep::kNew, "Erase Picture");
      edit.Card().RemoveObject(id);
      edit.Card().RemoveObject(copyId);
      edit.Changed(DocumentChangeKind::kObjectRemoved, id);
      edit.Changed(DocumentChangeKind::kObjectRemoved, copyId);
    }
    ShowSelectedStyle();
    MarkModified();
    return;
  }
  if (IsTag(id)) {
    ToggleTag(id);
    return;
  }
  {
    DocumentController::Edit edit =
        services_.document.Document().BeginEdit(DocumentController::UndoStep::kNew, "Lock text");
    edit.Card().SetHidden(id, true);
    edit.Changed(DocumentChangeKind::kObjectChanged, id);
    const std::int32_t tagId = TagOf(id);
    if (const CardObject* tag = tagId ? Info().FindObject(tagId) : nullptr; tag && !tag->hidden) {
      edit.Card().SetHidden(tagId, true);
      edit.Changed(DocumentChangeKind::kObjectChanged, tagId);
    }
  }
  MarkModified();
  BringPageForward(id, forcePage);
}

void CanvasEditor::HideTag(std::int32_t lineId, std::int32_t tagId) {
  {
    DocumentController::Edit edit = services_.document.Document().BeginEdit(
        DocumentController::UndoStep::kNew, "Tag Show / Hide");
    edit.Card().SetTagShown(lineId, false);
    edit.Card().SetHidden(tagId, true);
    edit.Changed(DocumentChangeKind::kObjectChanged, tagId);
    edit.Changed(DocumentChangeKind::kObjectChanged, lineId);
  }
  MarkModified();
}

void CanvasEditor::ShowTag(std::int32_t lineId, std::int32_t tagId) {
  const bool existed = Info().FindObject(tagId) != nullptr;
  {
    DocumentController::Edit edit = services_.document.Document().BeginEdit(
        DocumentController::UndoStep::kNew, "Tag Show / Hide");
    CardDocument& info = edit.Card();
    info.SetTagShown(lineId, true);
    CardObject* tag = info.SetObject(tagId, info.TagText(tagId));
    tag->hidden = false;
    if (!existed) {
      // A tag shown for the first time sits left of its line, one line height away; a line near
      // the card's left edge makes way for it.
      const CardObject line = *info.FindObject(lineId);
      tag->font = line.font;
      tag->brush = line.brush;
      const Font font = tag->font ? *tag->font : DefaultLineFont();
      const int lineHeight = surface_.CurrentArea(line).bottom - line.top;
      const TagPlacement place = PlaceTagLeftOfLine(
          line.left, lineHeight, info.MeasureText(font, tag->text).width, kTagGapOnCanvas);
      if (place.lineLeft != line.left) info.MoveObject(lineId, place.lineLeft, line.top);
      info.MoveObject(tagId, place.tagLeft, line.top);
      info.FindObject(tagId)->placed = true;
    }
    edit.Changed(existed ? DocumentChangeKind::kObjectChanged : DocumentChangeKind::kObjectAdded,
                 tagId);
    edit.Changed(DocumentChangeKind::kObjectChanged, lineId);
  }
  MarkModified();
}

void CanvasEditor::ToggleTag(std::int32_t id) {
  if (!Info().FindObject(id)) return;
  if (IsTag(id)) {
    HideTag(LineOf(id), id);
    return;
  }
  const std::int32_t tagId = TagOf(id);
  if (tagId == 0) return;
  if (Info().FindObject(id)->tagShown)
    HideTag(id, tagId);
  else
    ShowTag(id, tagId);
}

void CanvasEditor::ChooseBackgroundColour() {
  ColourRequest request{Info().GetBackgroundColour(),
                        services_.document.Preferences().customColours};
  const std::optional<ColorRef> chosen = services_.ui.GetDialogs().ChooseColour(request);
  services_.document.Preferences().customColours = request.customColours;
  if (!chosen) return;
  services_.document.Document().SetBackgroundColour(*chosen);
  MarkModified();
}

// ---- Information page link ----

void CanvasEditor::BringPageForward(std::int32_t id, bool force) {
  if (IsPictureId(id)) {
    // A picture has no page: the forced link tells which file it came from instead.
    if (!force) return;
    const CardObject* picture = Info().FindObject(id);
    services_.ui.GetDialogs().Ask(MessageKind::kInformation, MessageButtons::kOk,
                                  picture ? picture->text : std::string());
    SelectCardObject(0);
    RedrawObject(id);
    return;
  }
  const int page = PageOf(id);
  if (page <= 0) return;
  // The free lines are the rows of the notepad: the moved line's row becomes its current row.
  const bool freeLine = id >= kFirstFreeLineId && id < kFirstFreeLineId + kNotepadRows;
  if (freeLine) {
    services_.document.SetBannerGridRow(id - kFirstFreeLineId);
    // The notepad on screen is already the line's page (a banner shows nothing else).
    if (Notepad* notepad = force ? nullptr : services_.pages.Frames().Find<Notepad>()) {
      notepad->SelectRow(id - kFirstFreeLineId);
      return;
    }
  }
  if (force || page != services_.document.Preferences().navigation.page)
    services_.pages.ShowInformationPage(page);
}

}  // namespace quelda

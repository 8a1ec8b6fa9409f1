#include "editor/canvas/canvas_editor.h"

#include <algorithm>
#include <unordered_set>

#include "controllers/document_controller.h"
#include "document/card_document.h"
#include "document/information_catalogue.h"
#include "document/object_ids.h"
#include "editor/canvas/canvas_tools.h"
#include "panels/main_window_services.h"
#include "platform/dialogs.h"
#include "text/lang.h"

namespace quelda {

namespace {

// Texts of the status bar and the erase question.
constexpr int kTextLeft = 2291;
constexpr int kTextTop = 2292;
constexpr int kTextRight = 2293;
constexpr int kTextBottom = 2294;
constexpr int kTextRed = 2295;
constexpr int kTextGreen = 2296;
constexpr int kTextBlue = 2297;

bool IsPictureId(std::int32_t id) {
  return id >= object_id::kFirstPicture && id < object_id::kFirstFullSizeCopy;
}

}  // namespace

CanvasEditor::CanvasEditor(CanvasEditorServices services, CanvasEditorView& view)
    : services_(services),
      view_(view),
      surface_(services.document.CardForDrawing()),
      mode_(canvas_tool::kMove) {
  services_.document.Document().AddListener(this);
}

CanvasEditor::~CanvasEditor() { services_.document.Document().RemoveListener(this); }

const CardDocument& CanvasEditor::Info() const { return services_.document.Info(); }

int CanvasEditor::SelectedId() const {
  for (const CardObject& object : services_.document.Info().Objects())
    if (object.selected) return object.id;
  return 0;
}

std::int32_t CanvasEditor::DragId() const {
  if (move_) return move_->id;
  return frame_ ? 1 : 0;
}

std::optional<CanvasEditor::MovingImage> CanvasEditor::MovingObject() const {
  if (!move_) return std::nullopt;
  return MovingImage{move_->area, &move_->image};
}

std::optional<CanvasEditor::MovingImage> CanvasEditor::MovingTag() const {
  if (!move_ || move_->tagId == 0) return std::nullopt;
  return MovingImage{move_->tagArea, &move_->tagImage};
}

std::optional<Rect> CanvasEditor::CardOutline() const {
  if (!frame_) return std::nullopt;
  return frame_->outline;
}

std::optional<CardFrameDrag::Kind> CanvasEditor::CardDragKind() const {
  if (!frame_) return std::nullopt;
  return frame_->drag.GetKind();
}

std::vector<Rect> CanvasEditor::CutMarks() const {
  const CardDocument& info = services_.document.Info();
  const int width = surface_.Width();
  const int height = surface_.Height();
  std::vector<Rect> marks;
  for (const CardObject& object : info.Objects()) {
    // Where the surface last drew it: measuring every line again on each paint of the view cost
    // more than drawing the card.
    const Rect area = surface_.DrawnArea(object.id);
    if (area.right <= area.left || area.bottom <= area.top) continue;
    const int top = std::max(area.top, 0);
    const int bottom = std::min(area.bottom, height);
    const int left = std::max(area.left, 0);
    const int right = std::min(area.right, width);
    if (area.right > width && bottom > top)
      marks.push_back({width - kCutMarkWidth, top, width, bottom});
    if (area.left < 0 && bottom > top) marks.push_back({0, top, kCutMarkWidth, bottom});
    if (area.bottom > height && right > left)
      marks.push_back({left, height - kCutMarkWidth, right, height});
    if (area.top < 0 && right > left) marks.push_back({left, 0, right, kCutMarkWidth});
  }
  return marks;
}

void CanvasEditor::SetPaneSize(int width, int height) {
  paneWidth_ = width;
  paneHeight_ = height;
}

// ---- Edits and what they redraw ----

void CanvasEditor::DocumentChanged(const DocumentChange& change) {
  switch (change.kind) {
    case DocumentChangeKind::kFileState:
    case DocumentChangeKind::kInformationItem:
      return;
    case DocumentChangeKind::kDocumentReplaced:
      // Another document, or an undo step: nothing of a drag or a pressed object survives.
      move_.reset();
      frame_.reset();
      pressedId_ = 0;
      surface_.Exclude({});
      RepaintCard();
      view_.PaneChanged();
      ShowSelectedStyle();
      return;
    case DocumentChangeKind::kCardSize:
    case DocumentChangeKind::kBackground:
      RepaintCard();
      view_.PaneChanged();
      return;
    default:
      Changed(surface_.Refresh(change.id));
      // The information pages select the line being typed: the style bar shows its style too.
      if (SelectedId() != shownStyleId_) ShowSelectedStyle();
  }
}

// The one place that fills the style bar: it always shows the selected object (the picture bar
// for a picture), so that what the bar changes is what the card shows selected.
void CanvasEditor::ShowSelectedStyle() {
  shownStyleId_ = SelectedId();
  view_.ShowStyleOf(shownStyleId_);
}

void CanvasEditor::MarkModified() { services_.document.SetDocumentState(true, true); }

void CanvasEditor::RepaintCard() {
  surface_.Repaint();
  Changed({0, 0, surface_.Width(), surface_.Height()});
}

void CanvasEditor::RedrawObject(std::int32_t id) {
  std::unordered_set<std::int32_t> excluded = surface_.Excluded();
  if (!move_ && excluded.erase(id) > 0) Changed(surface_.Exclude(std::move(excluded)));
  Changed(surface_.Refresh(id));
}

// The object stays out of the picture until a redraw names it again.
void CanvasEditor::EraseObject(std::int32_t id) {
  std::unordered_set<std::int32_t> excluded = surface_.Excluded();
  excluded.insert(id);
  Changed(surface_.Exclude(std::move(excluded)));
}

void CanvasEditor::SelectCardObject(std::int32_t id) {
  Rect dirty;
  {
    // The selection marks are no edit: no undo step, nothing announced; the canvas redraws
    // what changed itself.
    DocumentController::Edit marks =
        services_.document.Document().BeginEdit(DocumentController::UndoStep::kNone);
    for (const CardObject& listed : Info().Objects()) {
      const bool selected = listed.id == id && id != 0;
      if (listed.selected == selected) continue;
      marks.Card().FindObject(listed.id)->selected = selected;
      dirty = Union(dirty, surface_.DrawnArea(listed.id));
    }
  }
  // The selection frame is drawn around the object, one pixel out.
  Changed(Inflated(dirty, 1));
  ShowSelectedStyle();
}

// ---- Status bar ----

void CanvasEditor::ShowStatus(const std::string& text) { services_.status.ShowStatusText(text); }

std::string CanvasEditor::CoordinatesText(const Rect& area) const {
  const TextTable& texts = services_.ui.Texts();
  return texts.LookupText(kTextLeft) + "=" + std::to_string(area.left) + " " +
         texts.LookupText(kTextTop) + "=" + std::to_string(area.top) + " " +
         texts.LookupText(kTextRight) + "=" + std::to_string(area.right) + " " +
         texts.LookupText(kTextBottom) + "=" + std::to_string(area.bottom);
}

std::string CanvasEditor::ColourText(ColorRef colour) const {
  const TextTable& texts = services_.ui.Texts();
  return texts.LookupText(kTextRed) + "=" + std::to_string(RedOf(colour)) + " " +
         texts.LookupText(kTextGreen) + "=" + std::to_string(GreenOf(colour)) + " " +
         texts.LookupText(kTextBlue) + "=" + std::to_string(BlueOf(colour));
}

std::string CanvasEditor::SizeText(int width, int height) const {
  return std::to_string(width) + " x " + std::to_string(height);
}

void CanvasEditor::ShowCoordinates(const Rect& area) {
  if (services_.status.StatusShowsCoordinates()) ShowStatus(CoordinatesText(area));
}

void CanvasEditor::ShowPixel(CardPoint at) {
  if (!services_.status.StatusShowsColourBlend()) return;
  const Bitmap& card = surface_.Card();
  if (at.x < 0 || at.y < 0 || at.x >= card.Width() || at.y >= card.Height()) return;
  ShowStatus(ColourText(card.Pixel(at.x, at.y)));
}

// ---- Tool buttons ----

void CanvasEditor::SetMode(int mode) {
  mode_ = mode;
  view_.ModeChanged(mode);
}

void CanvasEditor::ClickTool(int code) {
  Cancel();
  const std::int32_t selected = SelectedId();
  switch (code) {
    case canvas_tool::kMove:
      SelectCardObject(0);
      SetMode(canvas_tool::kMove);
      return;
    case canvas_tool::kRepaint:
      RepaintCard();
      SetMode(canvas_tool::kMove);
      return;
    case canvas_tool::kInsertPicture:
      SetMode(canvas_tool::kInsertPicture);
      view_.ImportPicture();
      SetMode(canvas_tool::kMove);
      return;
    case canvas_tool::kBackgroundColour:
      ChooseBackgroundColour();
      return;
    case canvas_tool::kSize:
    case canvas_tool::kPosition:
      SetMode(code);
      return;
    default:
      break;
  }
  if (selected == 0) {
    SetMode(code);
    return;
  }
  SetMode(code);
  ApplyModeTool(selected);
  // The tool acted at once: the Lock text button brings the page forward even when current.
  SetMode(canvas_tool::kMove);
}

void CanvasEditor::ApplyModeTool(std::int32_t id) {
  switch (mode_) {
    case canvas_tool::kFont:
      if (IsPictureId(id))
        SelectCardObject(id);
      else
        ChooseFont(id);
      return;
    case canvas_tool::kSolidOrTransparent:
      ToggleSolid(id);
      return;
    case canvas_tool::kBringToFront:
      BringToFront(id);
      return;
    case canvas_tool::kSendToBack:
      SendToBack(id);
      return;
    case canvas_tool::kLockOrErase:
      HideOrErase(id, pressedId_ == 0);
      return;
    case canvas_tool::kTagShowOrHide:
      ToggleTag(id);
      return;
    default:
      return;
  }
}

// ---- Pointer ----

void CanvasEditor::Press(CardPoint at) {
  if (move_ || frame_) return;
  if (IsCardFrameMode(mode_)) {
    StartFrameMove(at);
    return;
  }
  const std::int32_t hit = Info().ObjectAt(at.x, at.y);
  if (mode_ == canvas_tool::kMove) {
    if (hit == 0) {
      SelectCardObject(0);
      ShowStatus({});
      return;
    }
    StartMove(hit, at);
    return;
  }
  if (IsObjectMode(mode_) && hit != 0) {
    pressedId_ = hit;
    Changed(Inflated(surface_.DrawnArea(hit), 1));
  }
}

void CanvasEditor::MoveTo(CardPoint at) {
  if (move_) {
    FollowMove(at);
  } else if (frame_) {
    FollowFrameMove(at);
  } else if (mode_ == canvas_tool::kMove) {
    ShowPixel(at);
  }
}

void CanvasEditor::Release(CardPoint at) {
  if (move_) {
    FinishMove(at);
    return;
  }
  if (frame_) {
    FinishFrameMove(at);
    return;
  }
  if (pressedId_ != 0) {
    const std::int32_t pressed = pressedId_;
    Changed(Inflated(surface_.DrawnArea(pressed), 1));
    // Only a release over the object pressed applies the tool; elsewhere the mode stays.
    if (Info().ObjectAt(at.x, at.y) == pressed) {
      ApplyModeTool(pressed);
      pressedId_ = 0;
      SetMode(canvas_tool::kMove);
    }
    pressedId_ = 0;
    return;
  }
  if (mode_ == canvas_tool::kMove) RepaintCard();
}

bool CanvasEditor::Cancel() {
  if (move_) {
    const Rect left = Union(Inflated(move_->area, 1), Inflated(move_->tagArea, 1));
    move_.reset();
    Changed(Union(left, surface_.Exclude({})));
    ShowCoordinates(surface_.DrawnArea(SelectedId()));
    return true;
  }
  if (frame_) {
    frame_.reset();
    view_.SetHintPanelHidden(false);
    view_.PaneChanged();
    SetMode(canvas_tool::kMove);
    return true;
  }
  if (mode_ != canvas_tool::kMove) {
    if (pressedId_ != 0) Changed(Inflated(surface_.DrawnArea(pressedId_), 1));
    pressedId_ = 0;
    SetMode(canvas_tool::kMove);
    return true;
  }
  return false;
}

// ---- Undo ----

bool CanvasEditor::Undo() {
  Cancel();
  if (!services_.document.Document().Undo()) return false;
  // The selection is not part of an edit: after a step nothing is selected.
  SelectCardObject(0);
  MarkModified();
  return true;
}

bool CanvasEditor::Redo() {
  Cancel();
  if (!services_.document.Document().Redo()) return false;
  // The selection is not part of an edit: after a step nothing is selected.
  SelectCardObject(0);
  MarkModified();
  return true;
}

}  // namespace quelda

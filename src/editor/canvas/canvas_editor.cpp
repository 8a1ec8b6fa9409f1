#include "editor/canvas/canvas_editor.h"

#include <unordered_set>

#include "controllers/document_controller.h"
#include "document/information_catalogue.h"
#include "document/object_ids.h"
#include "document/user_info.h"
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
constexpr int kTextEraseQuestion = 134;
// The hint shown while an object moves.
constexpr int kMovingHint = 3;

bool IsPictureId(std::int32_t id) {
  return id >= object_id::kFirstPicture && id < object_id::kFirstFullSizeCopy;
}

// A tag is the label object shown beside a value line.
bool IsTag(std::int32_t id) { return LineOf(id) != 0 && TagOf(LineOf(id)) == id; }

}  // namespace

CanvasEditor::CanvasEditor(MainWindowServices& services, CanvasEditorView& view)
    : services_(services), view_(view), surface_(services.Info()), mode_(canvas_tool::kMove) {
  services_.Document().AddListener(this);
}

CanvasEditor::~CanvasEditor() { services_.Document().RemoveListener(this); }

TUserInfo& CanvasEditor::Info() { return services_.Info(); }

int CanvasEditor::SelectedId() const {
  for (const CardObject& object : services_.Info().Objects())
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
      return;
    case DocumentChangeKind::kCardSize:
    case DocumentChangeKind::kBackground:
      RepaintCard();
      view_.PaneChanged();
      return;
    default:
      Changed(surface_.Refresh(change.id));
  }
}

void CanvasEditor::MarkModified() { services_.SetDocumentState(true, true); }

void CanvasEditor::BeginEdit() { services_.Document().Checkpoint(); }

void CanvasEditor::Announce(DocumentChangeKind kind, std::int32_t id) {
  services_.Document().Announce({kind, id});
}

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
  for (const CardObject& listed : Info().Objects()) {
    const bool selected = listed.id == id && id != 0;
    if (listed.selected == selected) continue;
    Info().FindObject(listed.id)->selected = selected;
    dirty = Union(dirty, surface_.DrawnArea(listed.id));
  }
  // The selection frame is drawn around the object, one pixel out.
  Changed(Inflated(dirty, 1));
}

// ---- Status bar ----

void CanvasEditor::ShowStatus(const std::string& text) { services_.ShowStatusText(text); }

std::string CanvasEditor::CoordinatesText(const Rect& area) const {
  const TLang& texts = services_.Texts();
  return texts.LookupText(kTextLeft) + "=" + std::to_string(area.left) + " " +
         texts.LookupText(kTextTop) + "=" + std::to_string(area.top) + " " +
         texts.LookupText(kTextRight) + "=" + std::to_string(area.right) + " " +
         texts.LookupText(kTextBottom) + "=" + std::to_string(area.bottom);
}

std::string CanvasEditor::ColourText(ColorRef colour) const {
  const TLang& texts = services_.Texts();
  return texts.LookupText(kTextRed) + "=" + std::to_string(RedOf(colour)) + " " +
         texts.LookupText(kTextGreen) + "=" + std::to_string(GreenOf(colour)) + " " +
         texts.LookupText(kTextBlue) + "=" + std::to_string(BlueOf(colour));
}

std::string CanvasEditor::SizeText(int width, int height) const {
  return std::to_string(width) + " x " + std::to_string(height);
}

void CanvasEditor::ShowCoordinates(const Rect& area) {
  if (services_.StatusShowsCoordinates()) ShowStatus(CoordinatesText(area));
}

void CanvasEditor::ShowPixel(CardPoint at) {
  if (!services_.StatusShowsColourBlend()) return;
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
      view_.ShowStyleOf(0);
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
      view_.ShowStyleOf(0);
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

// ---- Moving an object ----

void CanvasEditor::StartMove(std::int32_t id, CardPoint at) {
  SelectCardObject(id);
  view_.ShowStyleOf(id);
  const CardObject& object = *Info().FindObject(id);
  const Rect area = surface_.CurrentArea(object);
  ObjectMove move{id, ObjectDrag(area, at), area, surface_.ObjectImage(id), 0, {}, {}, {}};
  const std::int32_t tagId = TagOf(id);
  const CardObject* tag = tagId ? Info().FindObject(tagId) : nullptr;
  if (object.tagShown && tag && !tag->hidden) {
    move.tagId = tagId;
    move.tagStart = move.tagArea = surface_.CurrentArea(*tag);
    move.tagImage = surface_.ObjectImage(tagId);
  }
  std::unordered_set<std::int32_t> excluded{id};
  if (move.tagId) excluded.insert(move.tagId);
  move_ = std::move(move);
  Changed(Inflated(surface_.Exclude(std::move(excluded)), 1));
  ShowCoordinates(area);
}

void CanvasEditor::FollowMove(CardPoint at) {
  ObjectMove& move = *move_;
  const Rect before = Union(move.area, move.tagArea);
  move.area = move.drag.MovedTo(at, surface_.Width(), surface_.Height());
  const int dx = move.area.left - move.drag.Start().left;
  const int dy = move.area.top - move.drag.Start().top;
  if (move.tagId) move.tagArea = Offset(move.tagStart, dx, dy);
  Changed(Inflated(Union(before, Union(move.area, move.tagArea)), 1));
  ShowCoordinates(move.area);
  view_.ShowHint(kMovingHint);
}

void CanvasEditor::FinishMove(CardPoint at) {
  ObjectMove move = std::move(*move_);
  move_.reset();
  const Rect before = Inflated(Union(move.area, move.tagArea), 1);
  const Rect dropped =
      move.drag.ReleasedAt(at, surface_.Width(), surface_.Height(), Info().snapSpacing);
  const int dx = dropped.left - move.drag.Start().left;
  const int dy = dropped.top - move.drag.Start().top;
  const std::int32_t tagId = TagOf(move.id);
  const CardObject* tag = tagId ? Info().FindObject(tagId) : nullptr;
  if (dx != 0 || dy != 0) {
    BeginEdit();
    Info().MoveObject(move.id, dropped.left, dropped.top);
    // A tag moves with its line, shown or not, so that it is beside the line when shown.
    if (tag) Info().MoveObject(tagId, tag->left + dx, tag->top + dy);
  }
  Changed(Union(before, surface_.Exclude({})));
  if (dx != 0 || dy != 0) {
    Announce(DocumentChangeKind::kObjectChanged, move.id);
    if (tag) Announce(DocumentChangeKind::kObjectChanged, tagId);
    MarkModified();
  }
  SelectCardObject(move.id);
  ShowCoordinates(dropped);
  BringPageForward(move.id, false);
}

// ---- Card size and position ----

void CanvasEditor::StartFrameMove(CardPoint at) {
  const TUserInfo& info = Info();
  const Rect card{info.CardLeft(), info.CardTop(), info.CardLeft() + surface_.Width(),
                  info.CardTop() + surface_.Height()};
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
  const bool changed = outline != frame_->drag.Start();
  frame_.reset();
  view_.SetHintPanelHidden(false);
  if (changed) {
    services_.Document().SetCardGeometry(
        std::to_string(outline.left) + "," + std::to_string(outline.top) + "," +
        std::to_string(WidthOf(outline)) + "," + std::to_string(HeightOf(outline)));
    MarkModified();
  } else {
    view_.PaneChanged();
  }
  if (sized) ShowStatus(SizeText(WidthOf(outline), HeightOf(outline)));
  SetMode(canvas_tool::kMove);
}

// ---- Tools on one object ----

void CanvasEditor::ChooseFont(std::int32_t id) {
  CardObject* object = Info().FindObject(id);
  if (!object || object->picture) return;
  const std::optional<Font> chosen =
      services_.GetDialogs().ChooseFont(object->font ? *object->font : DefaultLineFont());
  if (!chosen) return;
  BeginEdit();
  Info().FindObject(id)->font = *chosen;
  Announce(DocumentChangeKind::kObjectChanged, id);
  MarkModified();
  view_.ShowStyleOf(id);
}

void CanvasEditor::ToggleSolid(std::int32_t id) {
  CardObject* object = Info().FindObject(id);
  if (!object) return;
  BeginEdit();
  object = Info().FindObject(id);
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
  Announce(DocumentChangeKind::kObjectChanged, id);
  MarkModified();
}

void CanvasEditor::BringToFront(std::int32_t id) {
  if (!Info().FindObject(id)) return;
  services_.Document().BringToFront(id);
  MarkModified();
}

void CanvasEditor::SendToBack(std::int32_t id) {
  if (!Info().FindObject(id)) return;
  services_.Document().SendToBack(id);
  MarkModified();
}

void CanvasEditor::HideOrErase(std::int32_t id, bool forcePage) {
  CardObject* object = Info().FindObject(id);
  if (!object) return;
  if (IsPictureId(id)) {
    const DialogAnswer answer =
        services_.GetDialogs().Message({MessageKind::kWarning,
                                        MessageButtons::kYesNo,
                                        services_.Texts().LookupText(kTextEraseQuestion),
                                        {}});
    if (answer != DialogAnswer::kYes) {
      SelectCardObject(id);
      return;
    }
    const std::int32_t copyId = id + object_id::kFullSizeCopyOffset;
    BeginEdit();
    Info().RemoveObject(id);
    Info().RemoveObject(copyId);
    Announce(DocumentChangeKind::kObjectRemoved, id);
    Announce(DocumentChangeKind::kObjectRemoved, copyId);
    view_.HidePictureBar();
    view_.ShowStyleOf(0);
    MarkModified();
    return;
  }
  if (IsTag(id)) {
    ToggleTag(id);
    return;
  }
  BeginEdit();
  Info().SetHidden(id, true);
  Announce(DocumentChangeKind::kObjectChanged, id);
  const std::int32_t tagId = TagOf(id);
  if (const CardObject* tag = tagId ? Info().FindObject(tagId) : nullptr; tag && !tag->hidden) {
    Info().SetHidden(tagId, true);
    Announce(DocumentChangeKind::kObjectChanged, tagId);
  }
  MarkModified();
  BringPageForward(id, forcePage);
}

void CanvasEditor::HideTag(std::int32_t lineId, std::int32_t tagId) {
  BeginEdit();
  Info().SetTagShown(lineId, false);
  Info().SetHidden(tagId, true);
  Announce(DocumentChangeKind::kObjectChanged, tagId);
  Announce(DocumentChangeKind::kObjectChanged, lineId);
  MarkModified();
}

void CanvasEditor::ShowTag(std::int32_t lineId, std::int32_t tagId) {
  TUserInfo& info = Info();
  const bool existed = info.FindObject(tagId) != nullptr;
  BeginEdit();
  info.SetTagShown(lineId, true);
  CardObject* tag = info.SetObject(tagId, info.TagText(tagId));
  tag->hidden = false;
  if (!existed) {
    // A tag shown for the first time sits left of its line, one line height away.
    const CardObject& line = *info.FindObject(lineId);
    tag->font = line.font;
    tag->brush = line.brush;
    const Font font = tag->font ? *tag->font : DefaultLineFont();
    const int lineHeight = surface_.CurrentArea(line).bottom - line.top;
    tag->left = line.left - lineHeight - info.MeasureText(font, tag->text).width;
    tag->top = line.top;
    tag->placed = true;
  }
  Announce(existed ? DocumentChangeKind::kObjectChanged : DocumentChangeKind::kObjectAdded, tagId);
  Announce(DocumentChangeKind::kObjectChanged, lineId);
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
  ColourRequest request{Info().GetBackgroundColour(), Info().customColours};
  const std::optional<ColorRef> chosen = services_.GetDialogs().ChooseColour(request);
  Info().customColours = request.customColours;
  if (!chosen) return;
  services_.Document().SetBackgroundColour(*chosen);
  MarkModified();
}

// ---- Information page link ----

void CanvasEditor::BringPageForward(std::int32_t id, bool force) {
  if (IsPictureId(id)) return;
  const int page = PageOf(id);
  if (page <= 0) return;
  if (force || page != Info().navigation.page) services_.ShowInformationPage(page);
}

// ---- Undo ----

bool CanvasEditor::Undo() {
  Cancel();
  if (!services_.Document().Undo()) return false;
  // The selection is not part of an edit: after a step nothing is selected.
  SelectCardObject(0);
  view_.ShowStyleOf(0);
  MarkModified();
  return true;
}

bool CanvasEditor::Redo() {
  Cancel();
  if (!services_.Document().Redo()) return false;
  // The selection is not part of an edit: after a step nothing is selected.
  SelectCardObject(0);
  view_.ShowStyleOf(0);
  MarkModified();
  return true;
}

}  // namespace quelda

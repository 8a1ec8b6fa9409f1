#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controllers/document_change.h"
#include "editor/canvas/card_surface.h"
#include "editor/canvas/drag_geometry.h"
#include "imaging/bitmap.h"

namespace quelda {

class CardDocument;
class DocumentAccess;
class InterfaceContext;
class PageSwitcher;
class StatusDisplay;

// What the canvas editor uses of the main window: the open document, the texts and dialogs, the
// information pages (a text tool shows the page of the line) and the status bar.
struct CanvasEditorServices {
  DocumentAccess& document;
  InterfaceContext& ui;
  PageSwitcher& pages;
  StatusDisplay& status;
};

// What the editor asks of the widgets around it.
class CanvasEditorView {
 public:
  virtual ~CanvasEditorView() = default;
  // Card pixels whose picture or overlay changed.
  virtual void CardAreaChanged(const Rect& area) = 0;
  // The card's size or place, or a card frame drag's outline, changed.
  virtual void PaneChanged() = 0;
  virtual void ShowHint(int code) = 0;
  // Shows the object in the style bar (the picture bar for a picture); 0 clears the bar.
  virtual void ShowStyleOf(std::int32_t id) = 0;
  virtual void ModeChanged(int mode) = 0;
  virtual void SetHintPanelHidden(bool hidden) = 0;
  // The Insert Picture tool: the picture dialog and the insert-picture panel.
  virtual void ImportPicture() = 0;
};

// The canvas's decisions, without widgets: the tool buttons, the tool modes as handlers of
// pointer presses, moves and releases in card pixels, the selection and what each edit redraws.
// Every edit is one undo step of the document controller (a checkpoint before it, one
// announcement per object it changed) and marks the document modified; the card picture follows
// the announcements, whoever made the change.
class CanvasEditor : private DocumentListener {
 public:
  CanvasEditor(CanvasEditorServices services, CanvasEditorView& view);
  ~CanvasEditor() override;
  CanvasEditor(const CanvasEditor&) = delete;
  CanvasEditor& operator=(const CanvasEditor&) = delete;

  const CardSurface& Surface() const { return surface_; }
  int Mode() const { return mode_; }
  int SelectedId() const;
  // The object being moved, 1 while the card itself is sized or placed, 0 when nothing is.
  std::int32_t DragId() const;
  // The object pressed in a tool mode, shown framed until the release.
  std::int32_t PressedId() const { return pressedId_; }

  // What the view draws over the card while an object moves: the object (and its tag) alone,
  // at the rectangle the pointer took it to.
  struct MovingImage {
    Rect area;
    const Bitmap* image;
  };
  std::optional<MovingImage> MovingObject() const;
  std::optional<MovingImage> MovingTag() const;
  // Where the card's edge cuts an object off: for each object that reaches past an edge, a strip
  // along that edge beside the part cut off. The view marks them over the card while editing;
  // they are never part of the card picture, so no exported, served or printed card shows them.
  std::vector<Rect> CutMarks() const;
  static constexpr int kCutMarkWidth = 3;
  // While the card is sized or placed: the card's rectangle in pane coordinates.
  std::optional<Rect> CardOutline() const;
  std::optional<CardFrameDrag::Kind> CardDragKind() const;

  // The card pane's size, which bounds the card frame drags.
  void SetPaneSize(int width, int height);

  // A click on a tool button.
  void ClickTool(int code);
  // The pointer over the card, in card pixels (negative or past the card outside it).
  void Press(CardPoint at);
  void MoveTo(CardPoint at);
  void Release(CardPoint at);
  // Escape: ends a drag or a tool mode and puts back what it changed; false when there was none.
  bool Cancel();

  void RepaintCard();
  // Selects an object (0: none) and shows it in the style bar.
  void SelectCardObject(std::int32_t id);
  // Shows the selected object in the style bar, whoever changed the selection or its style.
  void ShowSelectedStyle();
  void RedrawObject(std::int32_t id);
  void EraseObject(std::int32_t id);

  // The tools' actions on one object, as the buttons and the modes apply them.
  void ChooseFont(std::int32_t id);
  void ToggleSolid(std::int32_t id);
  void BringToFront(std::int32_t id);
  void SendToBack(std::int32_t id);
  // Lock text / Erase Picture; `forcePage` brings the line's information page forward even when
  // it is the current one, so that it shows the line's lock button.
  void HideOrErase(std::int32_t id, bool forcePage);
  void ToggleTag(std::int32_t id);
  void ChooseBackgroundColour();

  bool Undo();
  bool Redo();

  // The status bar texts.
  std::string CoordinatesText(const Rect& area) const;
  std::string ColourText(ColorRef colour) const;
  std::string SizeText(int width, int height) const;

 private:
  struct ObjectMove {
    std::int32_t id;
    ObjectDrag drag;
    Rect area;
    Bitmap image;
    // The tag that moves along while it is shown; 0 when none.
    std::int32_t tagId = 0;
    Rect tagStart;
    Rect tagArea;
    Bitmap tagImage;
  };
  struct FrameMove {
    CardFrameDrag drag;
    Rect outline;
  };

  void DocumentChanged(const DocumentChange& change) override;
  const CardDocument& Info() const;
  void SetMode(int mode);
  void Changed(const Rect& area) { view_.CardAreaChanged(area); }
  void MarkModified();
  void ShowStatus(const std::string& text);
  void ShowCoordinates(const Rect& area);
  void BringPageForward(std::int32_t id, bool force);
  void ApplyModeTool(std::int32_t id);

  void StartMove(std::int32_t id, CardPoint at);
  void FollowMove(CardPoint at);
  void FinishMove(CardPoint at);
  void StartFrameMove(CardPoint at);
  void FollowFrameMove(CardPoint at);
  void FinishFrameMove(CardPoint at);
  void ShowPixel(CardPoint at);
  void HideTag(std::int32_t lineId, std::int32_t tagId);
  void ShowTag(std::int32_t lineId, std::int32_t tagId);

  CanvasEditorServices services_;
  CanvasEditorView& view_;
  CardSurface surface_;
  int mode_;
  std::int32_t pressedId_ = 0;
  // The object whose style the style bar shows.
  std::int32_t shownStyleId_ = 0;
  std::optional<ObjectMove> move_;
  std::optional<FrameMove> frame_;
  int paneWidth_ = 0;
  int paneHeight_ = 0;
};

}  // namespace quelda

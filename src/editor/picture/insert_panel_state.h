#pragma once

#include <optional>
#include <string>

#include "controllers/panel_kind.h"
#include "editor/picture/inserted_picture.h"
#include "editor/style/picture_bar_state.h"
#include "imaging/bitmap.h"

namespace quelda {

class TextTable;
class CardDocument;

// Hint codes of the insert-picture panel.
namespace insert_hint {
inline constexpr int kButtons = 0;
inline constexpr int kAsPicture = 1;
inline constexpr int kAsBackground = 2;
inline constexpr int kClip = 3;
inline constexpr int kAdjust = 4;
inline constexpr int kPercentage = 105;
inline constexpr int kUpArrow = 114;
inline constexpr int kDownArrow = 115;
inline constexpr int kBackground = 130;
}  // namespace insert_hint

// A picture fits the card when it leaves the card's one-pixel frame free on every side.
bool FitsCard(const Bitmap& picture, int cardWidth, int cardHeight);

// The decisions of the insert-picture panel, without widgets: where the picture goes (as picture
// or as background, clipped or enlarging the card), its scale and resize method, the picture at
// that scale, and the hint shown.
class InsertPanelState {
 public:
  // Prepares the panel for a kind. Kind 77 starts as background; when the source is the
  // background's own full-size picture (object 906) it takes that object's percentage and method.
  void Open(PanelKind kind, const Bitmap& source, const CardDocument& info);

  bool AsPicture() const { return asPicture_; }
  bool AsBackground() const { return !asPicture_; }
  bool Clip() const { return !adjust_; }
  bool Adjust() const { return adjust_; }
  // The two pairs are exclusive: choosing one side unchooses the other.
  void SetAsPicture(bool checked) { asPicture_ = checked; }
  void SetAsBackground(bool checked) { asPicture_ = !checked; }
  void SetClip(bool checked) { adjust_ = !checked; }
  void SetAdjust(bool checked) { adjust_ = checked; }
  // The clip/adjust choice matters only for a picture larger than the card.
  bool ClipGroupVisible() const;
  // Whether the preview frames the card: for a background always, for a picture when it is larger
  // than the card and will be clipped.
  bool OutlineShown() const;
  int CardWidth() const { return cardWidth_; }
  int CardHeight() const { return cardHeight_; }

  // Scaling: the picture bar's rules on this panel's percentage.
  PictureBarState& Scale() { return scale_; }
  const PictureBarState& Scale() const { return scale_; }
  int Method() const { return method_; }
  void SetMethod(int method) { method_ = method; }
  // Makes the result at a percentage from the source; false (result unchanged) when that
  // picture would be empty or too large.
  bool Resample(int percent);
  const Bitmap& Source() const { return source_; }
  const Bitmap& Result() const { return result_; }
  InsertOptions Options() const;

  // The hint code; a change takes effect only when it differs from the current one.
  int HintCode() const { return hintCode_; }
  bool ShowHint(int code);
  // The hint code for the options column, following the placement chosen.
  int OptionsColumnHint() const {
    return asPicture_ ? insert_hint::kAsPicture : insert_hint::kAsBackground;
  }

 private:
  Bitmap source_;
  Bitmap result_;
  PictureBarState scale_;
  int method_ = 0;
  bool asPicture_ = true;
  bool adjust_ = false;
  int cardWidth_ = 0;
  int cardHeight_ = 0;
  int hintCode_ = -1;
};

// The hint text of a code, joined from the text table.
std::string InsertHintText(const TextTable& texts, int code);

}  // namespace quelda

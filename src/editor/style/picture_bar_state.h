#pragma once

#include <optional>
#include <string>

#include "editor/style/picture_scale.h"

namespace quelda {

// What each arrow button of the picture bar shows.
enum class ArrowMark { kArrow, kDimmed, kApply, kCancel, kInvalid };

// The decisions of the picture bar, without widgets: the percentage, the typed text and which
// marks the two arrow buttons show. Normal: the arrows double and halve. Edit (after the person
// typed in the percentage box): the up button applies a valid text and the down button cancels.
// Busy: one resampling is under way and nothing reacts.
//
// The actions return the percentage to resample with, or nothing. A percentage whose picture
// would be empty or too large is refused: the picture stays as it is and the invalid mark shows.
class PictureBarState {
 public:
  enum class Mode { kNormal, kEdit, kBusy };

  // Shows a picture of this full size at this percentage (normal mode).
  void Show(PictureSize source, int percent);

  Mode CurrentMode() const { return mode_; }
  int Percent() const { return percent_; }
  PictureSize Source() const { return source_; }
  // The text the box shows after the program's own writes.
  std::string BoxText() const { return PercentText(percent_); }
  ArrowMark UpMark() const;
  ArrowMark DownMark() const;
  // The method list hides while a typed percentage waits for apply or cancel.
  bool MethodListShown() const { return mode_ != Mode::kEdit; }
  // The typed text is a percentage whose picture can be made.
  bool TypedTextValid() const { return typed_.has_value(); }

  // A change of the box that the program did not make.
  void TextEdited(const std::string& text);
  // The up button: doubles (normal) or applies (edit; nothing while the text is invalid).
  std::optional<int> UpPressed();
  // The down button: halves (normal) or cancels (edit).
  std::optional<int> DownPressed();
  // Enter applies a valid text; an invalid text does nothing.
  std::optional<int> EnterPressed();
  // Escape with a valid text cancels.
  void EscapePressed();
  // A new resize method resamples at the current percentage (normal mode only).
  std::optional<int> MethodChanged() const;

  // Resampling at a percentage: busy while it runs; Finish makes it the current percentage when
  // the picture was changed, and returns to the normal mode either way.
  void BeginBusy() { mode_ = Mode::kBusy; }
  void FinishBusy(std::optional<int> appliedPercent);

 private:
  enum class Refused { kNone, kUp, kDown };
  std::optional<int> Accept(int percent, Refused side);
  void Cancel();

  Mode mode_ = Mode::kNormal;
  PictureSize source_;
  int percent_ = kFullSizePercent;
  std::optional<int> typed_;
  Refused refused_ = Refused::kNone;
};

}  // namespace quelda

/*
 * Keeps the picture bar's mode, percentage and typed value. Show resets to normal, TextEdited
 * enters edit, the press handlers return a percentage to resample with, and BeginBusy and
 * FinishBusy bracket that resampling. Typed, doubled and halved percentages are checked with
 * ScaledSize against the source size before they are returned.
 */
#include "editor/style/picture_bar_state.h"

namespace quelda {

void PictureBarState::Show(PictureSize source, int percent) {
  source_ = source;
  percent_ = percent;
  mode_ = Mode::kNormal;
  typed_.reset();
  refused_ = Refused::kNone;
}

ArrowMark PictureBarState::UpMark() const {
  switch (mode_) {
    case Mode::kBusy:
      return ArrowMark::kDimmed;
    case Mode::kEdit:
      // typed_ holds a value only when the text parsed and its picture can be made, so an invalid
      // text shows the invalid mark here.
      return typed_ ? ArrowMark::kApply : ArrowMark::kInvalid;
    case Mode::kNormal:
      break;
  }
  // refused_ keeps the side of the last refused double or halve until the next accepted step, edit
  // or Show.
  return refused_ == Refused::kUp ? ArrowMark::kInvalid : ArrowMark::kArrow;
}

ArrowMark PictureBarState::DownMark() const {
  switch (mode_) {
    case Mode::kBusy:
      return ArrowMark::kDimmed;
    case Mode::kEdit:
      return ArrowMark::kCancel;
    case Mode::kNormal:
      break;
  }
  return refused_ == Refused::kDown ? ArrowMark::kInvalid : ArrowMark::kArrow;
}

void PictureBarState::TextEdited(const std::string& text) {
  if (mode_ == Mode::kBusy) return;
  mode_ = Mode::kEdit;
  refused_ = Refused::kNone;
  typed_ = ParsePercentText(text);
  // A parsed percentage whose picture would be empty or too large counts as invalid, e.g. 1 % of a
  // source 50 pixels wide gives width 50 * 1 / 100 = 0.
  if (typed_ && !ScaledSize(source_, *typed_)) typed_.reset();
}

std::optional<int> PictureBarState::Accept(int percent, Refused side) {
  if (!ScaledSize(source_, percent)) {
    refused_ = side;
    return std::nullopt;
  }
  refused_ = Refused::kNone;
  return percent;
}

std::optional<int> PictureBarState::UpPressed() {
  if (mode_ == Mode::kEdit) return typed_;
  if (mode_ != Mode::kNormal) return std::nullopt;
  return Accept(DoubledPercent(percent_), Refused::kUp);
}

std::optional<int> PictureBarState::DownPressed() {
  if (mode_ == Mode::kEdit) {
    Cancel();
    return std::nullopt;
  }
  if (mode_ != Mode::kNormal) return std::nullopt;
  const std::optional<int> halved = HalvedPercent(percent_);
  // At 1 % HalvedPercent gives nothing, so the down arrow does nothing and no refusal is marked.
  if (!halved) return std::nullopt;
  return Accept(*halved, Refused::kDown);
}

std::optional<int> PictureBarState::EnterPressed() {
  if (mode_ != Mode::kEdit) return std::nullopt;
  return typed_;
}

void PictureBarState::EscapePressed() {
  if (mode_ == Mode::kEdit && typed_) Cancel();
}

std::optional<int> PictureBarState::MethodChanged() const {
  if (mode_ != Mode::kNormal) return std::nullopt;
  return percent_;
}

void PictureBarState::FinishBusy(std::optional<int> appliedPercent) {
  if (appliedPercent) percent_ = *appliedPercent;
  Cancel();
}

void PictureBarState::Cancel() {
  mode_ = Mode::kNormal;
  typed_.reset();
}

}  // namespace quelda

/*
 * Holds the insert-picture panel's decisions apart from its widgets. Open reads the source picture
 * and the card size from the document, Resample rebuilds the scaled result, and the queries derive
 * what the panel shows from the placement, the clip or adjust choice and the result's size. The
 * hint code is tracked so that repeating the same code reports no change. InsertHintText joins up
 * to three table texts for a code.
 */
#include "editor/picture/insert_panel_state.h"

#include "controllers/panel_kind.h"
#include "document/card_document.h"
#include "document/object_ids.h"
#include "editor/style/picture_rescaling.h"
#include "imaging/rescale.h"
#include "text/lang.h"

namespace quelda {

namespace {

// Two pixels in each direction: one frame pixel on each side of the card.
constexpr int kCardFrame = 2;

struct HintTexts {
  int first;
  int second;
  int third;  // after a line feed; 0 for none
};

// Each code maps to text-table ids; any code not listed, kButtons among them, gets the single
// default text.
HintTexts HintTextsOf(int code) {
  switch (code) {
    case insert_hint::kAsPicture:
      return {1510, 1511, 0};
    case insert_hint::kAsBackground:
      return {1515, 1516, 0};
    case insert_hint::kClip:
      return {1520, 1521, 1522};
    case insert_hint::kAdjust:
      return {1525, 1526, 1527};
    case insert_hint::kPercentage:
      return {2530, 0, 0};
    case insert_hint::kUpArrow:
      return {2531, 0, 0};
    case insert_hint::kDownArrow:
      return {2532, 0, 0};
    case insert_hint::kBackground:
      return {2533, 0, 0};
    default:
      return {1530, 0, 0};
  }
}

}  // namespace

bool FitsCard(const Bitmap& picture, int cardWidth, int cardHeight) {
  // Example: on a 400 by 300 card, a 398 by 298 picture fits, but one 399 pixels wide does not.
  return picture.Width() <= cardWidth - kCardFrame && picture.Height() <= cardHeight - kCardFrame;
}

void InsertPanelState::Open(PanelKind kind, const Bitmap& source, const CardDocument& info) {
  source_ = source;
  cardWidth_ = info.CardWidth();
  cardHeight_ = info.CardHeight();
  // Every kind except the background-resize kind starts with the picture placed as a picture.
  asPicture_ = kind != PanelKind::kResizeBackground;
  adjust_ = false;
  method_ = 0;
  int percent = 100;
  // The background's scale belongs to the background: a card picture copied into the panel (the
  // same kind) starts at its own size.
  const CardObject* fullSize = info.FindObject(object_id::kBackgroundFullSize);
  // The stored scale is used only when the source is the very bitmap of the background's full-size
  // object. Its left field gives the percentage and its top field the method; a method outside 0
  // to count-1 falls back to 0.
  if (kind == PanelKind::kResizeBackground && fullSize && fullSize->picture &&
      fullSize->picture->bitmap == source) {
    percent = fullSize->left;
    method_ = fullSize->top >= 0 && fullSize->top < kRescaleMethodCount ? fullSize->top : 0;
  }
  scale_.Show({source.Width(), source.Height()}, percent);
  // The result starts as the source, so the panel has a picture even when no resampling happens.
  result_ = source_;
  // A stored percentage whose picture cannot be made leaves the picture at its own size.
  if (percent != 100 && !Resample(percent)) scale_.Show({source.Width(), source.Height()}, 100);
  // Resetting to -1 makes the kButtons hint count as a change even if the panel showed it the last
  // time it was open.
  hintCode_ = -1;
  ShowHint(insert_hint::kButtons);
}

bool InsertPanelState::ClipGroupVisible() const {
  return asPicture_ && !FitsCard(result_, cardWidth_, cardHeight_);
}

bool InsertPanelState::OutlineShown() const {
  // A background is always framed by the card outline.
  if (!asPicture_) return true;
  return !adjust_ && !FitsCard(result_, cardWidth_, cardHeight_);
}

bool InsertPanelState::Resample(int percent) {
  Bitmap made = RescaledPicture(source_, percent, method_);
  // On failure the previous result stays, so the preview and Insert still have a picture.
  if (made.Empty()) return false;
  result_ = std::move(made);
  return true;
}

InsertOptions InsertPanelState::Options() const {
  return {AsBackground(), adjust_, method_, scale_.Percent()};
}

bool InsertPanelState::ShowHint(int code) {
  // A repeated code returns false, so callers skip setting the same text again on every mouse
  // move.
  if (code == hintCode_) return false;
  hintCode_ = code;
  return true;
}

std::string InsertHintText(const TextTable& texts, int code) {
  const HintTexts ids = HintTextsOf(code);
  std::string text = texts.LookupText(ids.first);
  // Example: kClip gives the first text, a space, the second text, a line feed, then the third.
  if (ids.second) text += " " + texts.LookupText(ids.second);
  if (ids.third) text += "\n" + texts.LookupText(ids.third);
  return text;
}

}  // namespace quelda

#pragma once

#include <QWidget>
#include <cstdint>
#include <string>

#include "imaging/bitmap.h"

namespace quelda {

struct CardObject;
class DocumentAccess;
class InterfaceContext;

// What the style bar needs from the card canvas that holds it. The canvas implements it; tests
// implement it with a fixed selection.
class StyleBarHost {
 public:
  virtual ~StyleBarHost() = default;

  // The id of the selected card object, 0 when nothing is selected.
  virtual std::int32_t SelectedId() const = 0;
  // Clears the selection and redraws the object that had it. A style list chosen while a picture
  // is selected does not restyle the picture; it only deselects it.
  virtual void DeselectCardObject() = 0;
  // Shows the insert-picture panel (kind 77) with `picture` as its picture source and `fileName`
  // as the name of the objects made from it (reopen slot 0), so that a card picture can be
  // inserted again as a picture or as the background.
  virtual void OpenPictureCopy(const Bitmap& picture, const std::string& fileName) = 0;
  // Shows a hint code in the canvas's hint panel (105, 114, 115, 130, 3241).
  virtual void ShowHintText(int code) = 0;
  // Enables or disables Tools > Default font > As the current style: enabled exactly while a text
  // line with a font of its own is shown in the bar.
  virtual void EnableCurrentStyleCommand(bool enabled) = 0;
};

// The canvas's second tool row: for a text line the style bar (font name, size,
// colour and style lists, each applied at once to the selected line); for a picture the picture
// bar (scale percentage, doubling and halving, the resize method and Copy...).
//
// Every edit goes through the document controller as one undo step (Checkpoint, change,
// Announce kObjectChanged or kObjectAdded) and marks the document modified; the bar never draws
// the card: the canvas redraws what the announced change names. A rescaled picture may become
// smaller than before, so the canvas repaints the object's previous rectangle as well.
//
// The lists act on a person's choice only (QComboBox::activated); what the program writes into
// them while showing a selection changes nothing.
class StyleBar : public QWidget {
 public:
  using QWidget::QWidget;
  ~StyleBar() override = default;

  // Shows the selection: nothing (style lists cleared and disabled), a picture (the picture bar),
  // a text line without a font (cleared), a text line with a font (its name, size, colour and
  // style). The canvas calls it after every selection change and after a font change of its own.
  virtual void ShowStyleOf(const CardObject* object) = 0;
  // All four style lists lose their selection and are disabled; the remembered values reset; As
  // the current style is disabled.
  virtual void ClearStyleBar() = 0;
  // Shows the picture bar for the picture object with this id (10000 to 19999), at the
  // percentage and method kept by its full-size copy (id + 10000) when it has one.
  virtual void ShowPictureBar(std::int32_t pictureId) = 0;
  // Hides the picture bar and shows the style lists.
  virtual void HidePictureBar() = 0;
  // Tools > Default font > As the current style: the card's default style (object 903) takes the
  // font name, size, colour and style shown in the bar; new lines take their look from it. Does
  // nothing while the bar shows no text line.
  virtual void SetDefaultStyleFromCurrent() = 0;
  // True while As the current style has a style to take.
  virtual bool HasCurrentStyle() const = 0;
};

// The style bar for a canvas; the canvas places it in its second tool row and owns it through
// `parent`.
StyleBar* BuildStyleBar(DocumentAccess& document, InterfaceContext& ui, StyleBarHost& host,
                        QWidget* parent);

}  // namespace quelda

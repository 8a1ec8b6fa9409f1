#pragma once

#include <QWidget>

#include "controllers/document_kind.h"
#include "editor/page_frames.h"

class QSplitter;

namespace quelda {

class MainWindowServices;

// Page one: the information pane on the left and the card on the right (level 1), or the card
// on the left and the account introduction on the right (level 2), in a border of window colour
// 121 with an 8-pixel splitter between them.
class PageOne final : public QWidget {
 public:
  PageOne(MainWindowServices& services, const PageFrames& frames, QWidget* parent = nullptr);

  void SetDocumentKind(int kind) { documentKind_ = kind; }
  int DocumentKind() const { return documentKind_; }
  // Disposes the frames it holds and builds them for the level.
  void BuildPageOne(int level);
  void DisposeFrames();

  QWidget* LeftFrame() const { return left_; }
  QWidget* RightFrame() const { return right_; }
  // The card canvas frame, on the right at level 1 and on the left at level 2; null without one.
  QWidget* CanvasFrame() const { return canvas_; }

 private:
  MainWindowServices& services_;
  const PageFrames& frames_;
  int documentKind_ = kCardDocument;
  QSplitter* splitter_;
  QWidget* leftPanel_;
  QWidget* rightPanel_;
  QWidget* left_ = nullptr;
  QWidget* right_ = nullptr;
  QWidget* canvas_ = nullptr;
};

// Builds a frame into a panel that fills with it; null when the builder is unset or fails.
QWidget* PlaceFrame(const PageFrames::Builder& builder, MainWindowServices& services,
                    QWidget& panel);

// Border widths of both pages and the splitter between their panels.
inline constexpr int kPageBorderSide = 6;
inline constexpr int kPageBorderTop = 8;
inline constexpr int kPageSplitterWidth = 8;

// Colours a splitter's handle.
void ColourSplitter(QSplitter& splitter, unsigned colourRef);

}  // namespace quelda

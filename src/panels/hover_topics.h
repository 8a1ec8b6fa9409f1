#pragma once

#include <QObject>
#include <map>
#include <optional>

#include "imaging/bitmap.h"

class QLabel;
class QWidget;

namespace quelda {

// The help area of a window that explains the control under the pointer: word-wrapped text on the
// hint colour, with a margin.
QLabel* MakeTopicHelpLabel(QWidget& parent, ColorRef hintColour, int margin);

// Which help topic each control of a window stands for. The window watches the controls (its own
// event filter decides when a topic is shown: on entering, on moving, on focus) and asks here
// which topic the watched control has. Only watched controls send their events to the filter, and
// watching a new control at a freed one's address replaces its topic, so nothing is forgotten.
class HoverTopics {
 public:
  // `filter` receives the control's events; the control tracks the mouse so moves are seen.
  void Watch(QWidget& control, int topic, QObject& filter);
  std::optional<int> TopicOf(const QObject* watched) const;

 private:
  std::map<const QObject*, int> topicOf_;
};

}  // namespace quelda

/*
 * Builds the hint-coloured help label and records which topic each watched control stands for. The
 * caller's own filter receives the events and asks TopicOf which topic the sender has.
 */
#include "panels/hover_topics.h"

#include <QLabel>
#include <QWidget>

#include "panels/ui_colours.h"

namespace quelda {

QLabel* MakeTopicHelpLabel(QWidget& parent, ColorRef hintColour, int margin) {
  auto* label = new QLabel(&parent);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setMargin(margin);
  PaintBackground(*label, hintColour);
  return label;
}

void HoverTopics::Watch(QWidget& control, int topic, QObject& filter) {
  topicOf_[&control] = topic;
  control.setMouseTracking(true);
  control.installEventFilter(&filter);
}

std::optional<int> HoverTopics::TopicOf(const QObject* watched) const {
  const auto found = topicOf_.find(watched);
  // An unwatched object gives no topic at all, which callers can tell apart from topic 0.
  if (found == topicOf_.end()) return std::nullopt;
  return found->second;
}

}  // namespace quelda

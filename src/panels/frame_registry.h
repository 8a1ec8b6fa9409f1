#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <typeindex>
#include <typeinfo>

namespace quelda {

// The frames that other windows reach while they exist: page one's notepad, page two's steps and
// pages. Whoever builds such a frame adds it here, by its class or by an interface it implements;
// a frame that is destroyed is forgotten by itself. The newest frame of a class is the one found.
class FrameRegistry {
 public:
  template <typename Frame>
  void Add(Frame* frame) {
    frames_[std::type_index(typeid(Frame))] = dynamic_cast<QWidget*>(frame);
  }

  // The frame of that class, or null while there is none.
  template <typename Frame>
  Frame* Find() const {
    const auto found = frames_.find(std::type_index(typeid(Frame)));
    if (found == frames_.end() || found->second.isNull()) return nullptr;
    return dynamic_cast<Frame*>(found->second.data());
  }

 private:
  std::map<std::type_index, QPointer<QWidget>> frames_;
};

}  // namespace quelda

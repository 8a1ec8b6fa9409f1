/*
 * Every writer method ends in Value, which appends to out_; first_ and afterKey_ decide whether a
 * comma goes first. Open writes its bracket as a value and then resets first_. Close appends its
 * bracket directly and clears first_, so the closed container counts as a value for the next
 * comma.
 */
#pragma once

#include <string>
#include <string_view>

namespace quelda {

// A small JSON text builder: objects and arrays with commas placed for the caller.
class JsonWriter {
 public:
  void BeginObject() { Open("{"); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open("["); }
  void EndArray() { Close(']'); }
  JsonWriter& Key(std::string_view key);
  void String(std::string_view utf8);
  void Number(long long value) { Value(std::to_string(value)); }
  void Bool(bool value) { Value(value ? "true" : "false"); }
  void Null() { Value("null"); }
  const std::string& Text() const { return out_; }

 private:
  JsonWriter& Value(std::string_view raw);
  void Open(std::string_view bracket) {
    Value(bracket);
    first_ = true;
  }
  void Close(char bracket) {
    out_ += bracket;
    first_ = false;
  }
  std::string out_;
  bool first_ = true;
  bool afterKey_ = false;
};

}  // namespace quelda

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelda::server {

// The decoded parameters of a query string, in order. The first parameter's name is the request
// key ("bizcard", "gifimage", ...), its value the account name.
class Query {
 public:
  static Query Parse(std::string_view raw);

  bool Empty() const { return parameters_.empty(); }
  const std::string& Key() const;
  const std::string& KeyValue() const;
  std::optional<std::string> Get(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, std::string>> parameters_;
};

// "%41" becomes "A" and "+" a blank; a "%" not followed by two hexadecimal digits stays as it is.
// The program's street-map links write "%%26" for "&", which decodes like "%26".
std::string PercentDecode(std::string_view text);
// Keeps letters, digits and "-._~"; every other byte becomes "%XX".
std::string PercentEncode(std::string_view text);

}  // namespace quelda::server

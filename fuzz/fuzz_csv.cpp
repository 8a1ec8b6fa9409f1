// People sheets from arbitrary bytes, as a team's spreadsheet export (or anything else named
// .csv) reaches quelda-card merge. The reader ends, gives every record a later line than the one
// before, and reads back what it reads when the fields are written out again fully quoted. The
// merge either refuses the header and writes nothing, or accounts for every data row with one
// card or one refusal, and every card it writes reads back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/csv_reader.h"
#include "document/card_document.h"
#include "document/card_merge.h"
#include "document/label_texts.h"
#include "document/object_ids.h"
#include "document/template_fill.h"

namespace {

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

// The label words the header cells may name, as the program's English texts have them.
class EnglishLabels final : public quelda::LabelTexts {
 public:
  std::string Text(int id) const override {
    switch (id) {
      case 5:
        return "Company";
      case 15:
        return "First Name";
      case 17:
        return "Last Name";
      case 22:
        return "City";
      case 28:
        return "Phone";
      case 35:
        return "E-mail";
      default:
        return "label " + std::to_string(id);
    }
  }
  std::vector<std::string> CountryNames() const override {
    return std::vector<std::string>(241, "Country");
  }
};

class CountingOutput final : public quelda::MergeOutput {
 public:
  bool Write(const std::string&, const std::vector<std::uint8_t>& bytes) override {
    quelda::CardDocument card;
    Check(card.ReadDocument(bytes.data(), bytes.size(), false));
    ++cards;
    return true;
  }
  void Refuse(const std::string& message) override {
    Check(message.rfind("line ", 0) == 0);
    ++refusals;
  }
  int cards = 0;
  int refusals = 0;
};

const quelda::CardDocument& Design() {
  static const quelda::CardDocument* design = [] {
    quelda::CardDocument designer;
    designer.SetObject(quelda::object_id::kSizeMode, "1603");
    designer.SetObject(1, "Name");
    designer.SetObject(39, "Phone")->tagShown = true;
    designer.SetObject(36, "Phone");
    const std::vector<std::uint8_t> bytes = designer.WriteDocument(true);
    auto* read = new quelda::CardDocument;
    Check(quelda::ReadTemplateDesign(bytes.data(), bytes.size(), *read));
    return read;
  }();
  return *design;
}

std::string Quoted(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += '"';
    for (char c : fields[i]) line += c == '"' ? std::string("\"\"") : std::string(1, c);
    line += '"';
  }
  return line + "\r\n";
}

// Reads every record; returns the count of those that are not blank after the first.
int CheckReader(std::string_view text) {
  quelda::CsvReader reader(text);
  quelda::CsvRecord record;
  std::vector<std::vector<std::string>> whole;
  std::string rewritten;
  int lastLine = 0, dataRows = -1;
  while (reader.Next(record)) {
    Check(record.line > lastLine && !record.fields.empty());
    lastLine = record.line;
    if (dataRows < 0 || !record.IsBlank()) ++dataRows;
    if (record.unterminatedQuote) continue;
    whole.push_back(record.fields);
    rewritten += Quoted(record.fields);
  }
  quelda::CsvReader again(rewritten);
  for (const std::vector<std::string>& fields : whole) {
    Check(again.Next(record) && !record.unterminatedQuote);
    Check(record.fields == fields);
  }
  Check(!again.Next(record));
  return dataRows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int dataRows = CheckReader(text);

  static const EnglishLabels labels;
  for (const bool lossy : {false, true}) {
    CountingOutput output;
    quelda::MergeOptions options;
    options.lossy = lossy;
    const quelda::MergeResult result =
        quelda::MergeCards(text, Design(), labels, nullptr, options, output);
    if (result == quelda::MergeResult::kHeaderRefused) {
      Check(output.cards == 0 && output.refusals == 1);
      continue;
    }
    Check(output.cards + output.refusals == dataRows);
    Check((result == quelda::MergeResult::kAllWritten) == (output.refusals == 0));
  }
  return 0;
}

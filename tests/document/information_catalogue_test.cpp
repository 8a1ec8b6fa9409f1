/*
 * Checks the information catalogue's lookup functions against fixed tables. It covers which page
 * an information id sits on and how tag ids and line ids map in both directions. It also covers
 * which card object a typed item changes and which ids count as labels or personal. Last, it
 * checks how the name line and city line are composed from separate items held in a CardDocument.
 */
#include "document/information_catalogue.h"

#include <gtest/gtest.h>

#include "document/card_document.h"

namespace quelda {
namespace {

// A page of 0 is expected for zero, a negative id, and ids such as 33, 112, 167 or 293 that fall
// between or beyond the page ranges.
TEST(InformationCatalogue, PagesOfIds) {
  const std::vector<std::pair<std::int32_t, int>> cases = {
      {1, 1},    {173, 1}, {6, 2},   {23, 2},  {188, 2}, {24, 3},  {90, 3},
      {189, 3},  {36, 4},  {181, 4}, {72, 5},  {183, 5}, {91, 6},  {190, 6},
      {102, 7},  {191, 7}, {113, 8}, {185, 8}, {149, 9}, {187, 9}, {192, 10},
      {292, 10}, {0, 0},   {33, 0},  {112, 0}, {167, 0}, {293, 0}, {-4, 0}};
  for (const auto& [id, page] : cases) EXPECT_EQ(PageOf(id), page) << id;
}

TEST(InformationCatalogue, TagsAndLinesAreTwoDirections) {
  const std::vector<std::pair<std::int32_t, std::int32_t>> lineOfTag = {
      {24, 25}, {179, 173}, {190, 100}, {36, 39},   {17, 18},   {19, 18}, {21, 18}, {28, 27},
      {98, 95}, {109, 106}, {188, 23},  {191, 111}, {186, 187}, {174, 0}, {178, 0}, {500, 0}};
  for (const auto& [tag, line] : lineOfTag) EXPECT_EQ(LineOf(tag), line) << tag;
  const std::vector<std::pair<std::int32_t, std::int32_t>> tagOfLine = {
      {39, 36}, {18, 17}, {20, 17}, {22, 17}, {173, 179}, {16, 0}, {2, 0}, {200, 0}, {23, 188}};
  for (const auto& [line, tag] : tagOfLine) EXPECT_EQ(TagOf(line), tag) << line;
}

TEST(InformationCatalogue, CardObjectsLabelsAndPersonalIds) {
  EXPECT_EQ(CardObjectOf(3), 1);
  EXPECT_EQ(CardObjectOf(20), 18);  // typing a state changes the city line
  EXPECT_EQ(CardObjectOf(31), 27);
  EXPECT_EQ(CardObjectOf(250), 250);
  EXPECT_EQ(CardObjectOf(35), 0);
  for (std::int32_t id : {174, 179, 6, 17, 19, 188, 191, 36, 180, 182, 186})
    EXPECT_TRUE(IsLabelId(id)) << id;
  for (std::int32_t id : {1, 7, 16, 23, 39, 200, 35}) EXPECT_FALSE(IsLabelId(id)) << id;

  const std::vector<std::int32_t> personal = {
      1,   2,   3,   4,   5,   7,   9,   11,  13,  15,  16,  18,  20,  22,  25,
      27,  29,  31,  39,  45,  51,  57,  63,  69,  73,  76,  79,  82,  85,  88,
      90,  92,  93,  95,  97,  99,  103, 104, 106, 108, 110, 116, 122, 128, 134,
      140, 146, 150, 153, 156, 159, 162, 165, 173, 181, 183, 185, 187};
  // Every id from -300 to 1000 is checked, not a sample, so any id missing from the list must
  // report as not personal.
  for (std::int32_t id = -300; id <= 1000; ++id) {
    const bool expected = std::find(personal.begin(), personal.end(), id) != personal.end();
    EXPECT_EQ(IsPersonal(id), expected) << id;
  }
}

TEST(InformationCatalogue, CompositeLines) {
  CardDocument info;
  info.SetInfo(1, "Dr.");
  // The trailing spaces of "Jo  ", and items 3 and 5 never being set, still leave single spaces
  // between the parts.
  info.SetInfo(2, "Jo  ");
  info.SetInfo(4, "Smith");
  EXPECT_EQ(NameLineText(info), "Dr. Jo Smith");

  struct Case {
    const char* city;
    const char* state;
    const char* zip;
    const char* line;
  };
  // The comma appears only when both city and state are set. A lone city keeps a trailing space
  // before the empty zip, and all-empty parts give an empty line.
  const Case cases[] = {{"Springfield", "IL", "62701", "Springfield, IL 62701"},
                        {"Springfield", "", "62701", "Springfield 62701"},
                        {"", "IL", "62701", "IL 62701"},
                        {"Paris", "", "", "Paris "},
                        {"", "", "", ""}};
  for (const Case& c : cases) {
    info.SetInfo(95, c.city);
    info.SetInfo(97, c.state);
    info.SetInfo(99, c.zip);
    EXPECT_EQ(CityLineText(95, info), c.line) << c.city << "|" << c.state << "|" << c.zip;
  }
}

}  // namespace
}  // namespace quelda

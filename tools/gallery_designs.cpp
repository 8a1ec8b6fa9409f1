// quelda-gallery-designs OUTDIR [--png]: makes the designs of the template gallery that the
// service server shows when its data folder has none of its own (server/gallery). Each design is
// built with the card model, saved as a template (NAME.at) and applied to a sample person to draw
// its preview (NAME.gif, with --png also NAME.png to look at).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "card_fonts.h"
#include "document/card_document.h"
#include "document/card_export.h"
#include "document/card_renderer.h"
#include "document/information_catalogue.h"
#include "document/object_ids.h"
#include "document/template_fill.h"
#include "document/text_table_labels.h"
#include "gallery_art.h"
#include "platform/file_io.h"
#include "text/countries.h"
#include "text/lang.h"
#include "text/program_texts.h"

namespace quelda {
namespace {

constexpr ColorRef kWhite = MakeColorRef(255, 255, 255);

// Bold and italic default to off, so designs can give just face, points and colour; {"Arial", 9,
// soft, false, true} is italic but not bold.
struct Style {
  const char* face;
  int points;
  ColorRef colour;
  bool bold = false;
  bool italic = false;
};

// A text line of the design; its text comes from the person when the template is applied.
// Lines drawn over a picture or band let it show through.
CardObject& Line(CardDocument& card, std::int32_t id, int left, int top, const Style& style,
                 bool overArt = false) {
  CardObject& line = *card.SetObject(id, "");
  line.left = left;
  line.top = top;
  line.placed = true;
  Font font;
  font.face = style.face;
  font.SetSize(style.points);
  font.colour = style.colour;
  font.bold = style.bold;
  font.italic = style.italic;
  line.font = font;
  // With overArt false, a solid brush is set behind the text; kWhite is the brush colour in both
  // cases.
  line.brush = Brush{kWhite, overArt ? BrushStyle::kClear : BrushStyle::kSolid};
  return line;
}

// A line shown with its tag (the person's label for it) to its left.
void TaggedLine(CardDocument& card, std::int32_t id, int tagLeft, int left, int top,
                const Style& tag, const Style& line, bool overArt = false) {
  // The value line gets tagShown. Its tag is a second object under TagOf(id), at tagLeft and one
  // unit lower than the line, in the tag's own style. With tagLeft 126 and left 170, as in Plain,
  // the tag column is 44 units wide.
  Line(card, id, left, top, line, overArt).tagShown = true;
  Line(card, TagOf(id), tagLeft, top + 1, tag, overArt);
}

// The bitmap is moved into a Picture, and the object under id gets name as its text and the
// picture as its image; the designs use ids 10000 and 10001 for art.
void Art(CardDocument& card, std::int32_t id, int left, int top, Bitmap bitmap, const char* name) {
  const Picture picture = MakePicture(std::move(bitmap), false);
  CardObject& art = *card.SetObject(id, name, &picture);
  art.left = left;
  art.top = top;
  art.placed = true;
}

// Phone, fax, e-mail and Web site, one under the other, tags in a column of their own.
void ContactRows(CardDocument& card, int tagLeft, int left, int top, int step, const Style& tag,
                 const Style& line, bool overArt = false) {
  // Each id's row sits step below the one before: in Plain, with top 122 and step 14, the rows are
  // at 122, 136, 150 and 164.
  for (std::int32_t id : {39, 45, 73, 76}) {
    TaggedLine(card, id, tagLeft, left, top, tag, line, overArt);
    top += step;
  }
}

// Only ids 15 and 18 are placed, the second one step below the first; in the sample person these
// hold the street and the city.
void Address(CardDocument& card, int left, int top, int step, const Style& style) {
  Line(card, 15, left, top, style);
  Line(card, 18, left, top + step, style);
}

// Both settings are kept as the text of objects under object_id's card-geometry and size-mode ids,
// like any other object of the card.
void CardSize(CardDocument& card, const char* geometry, const char* sizeMode) {
  card.SetObject(object_id::kCardGeometry, geometry);
  card.SetObject(object_id::kSizeMode, sizeMode);
}

// The millimetre geometry is used by MillimetreCard only; every other design uses the inch one.
constexpr const char* kInchCard = "12,10,336,192";
constexpr const char* kMillimetreCard = "12,10,321,208";

// This is the only design whose size mode is "1602". Its rule is a band one unit high and 140
// wide, shading from grey to white.
void Plain(CardDocument& card) {
  CardSize(card, kInchCard, "1602");
  const ColorRef ink = MakeColorRef(40, 40, 48), soft = MakeColorRef(110, 110, 120);
  Line(card, 1, 24, 26, {"Arial", 14, ink, true});
  Line(card, 173, 24, 50, {"Arial", 9, soft, false, true});
  Art(card, 10000, 24, 70, ShadedBand(140, 1, MakeColorRef(190, 190, 198), kWhite), "rule.bmp");
  Line(card, 7, 24, 78, {"Arial", 9, ink, true});
  Address(card, 24, 136, 14, {"Arial", 8, soft});
  // The values' column leaves room for a long e-mail address before the card's edge.
  ContactRows(card, 126, 170, 122, 14, {"Arial", 7, MakeColorRef(160, 160, 170), true},
              {"Arial", 8, ink});
}

void ColourBand(CardDocument& card) {
  CardSize(card, kInchCard, "1603");
  const ColorRef teal = MakeColorRef(0, 110, 124);
  Art(card, 10000, 0, 0, ShadedBand(336, 54, MakeColorRef(0, 96, 110), MakeColorRef(0, 150, 152)),
      "band.bmp");
  Line(card, 7, 18, 16, {"Arial", 14, kWhite, true}, true);
  Line(card, 1, 18, 68, {"Arial", 13, teal, true});
  Line(card, 173, 18, 90, {"Arial", 9, MakeColorRef(90, 90, 90), false, true});
  Address(card, 18, 140, 14, {"Arial", 8, MakeColorRef(60, 60, 60)});
  ContactRows(card, 126, 170, 114, 14, {"Arial", 7, teal, true},
              {"Arial", 8, MakeColorRef(40, 40, 40)});
}

// The 108-wide portrait runs the full 192 height at the left edge, so the text starts at 124, 16
// units to its right.
void PhotoLeft(CardDocument& card) {
  CardSize(card, kInchCard, "1603");
  const ColorRef navy = MakeColorRef(36, 52, 86), grey = MakeColorRef(96, 100, 110);
  Art(card, 10000, 0, 0, PortraitPlaceholder(108, 192), "photo.bmp");
  Line(card, 1, 124, 18, {"Arial", 13, navy, true});
  Line(card, 173, 124, 40, {"Arial", 9, grey, false, true});
  Line(card, 7, 124, 56, {"Arial", 9, MakeColorRef(200, 90, 40), true});
  Address(card, 124, 80, 13, {"Arial", 8, grey});
  ContactRows(card, 124, 168, 118, 14, {"Arial", 7, MakeColorRef(150, 155, 165), true},
              {"Arial", 8, navy});
}

// The 60-unit logo at 256 ends at 316, the same right edge as the 296-wide rule that starts at 20.
void LogoRight(CardDocument& card) {
  CardSize(card, kInchCard, "1603");
  const ColorRef navy = MakeColorRef(30, 40, 80), orange = MakeColorRef(232, 112, 40);
  Art(card, 10000, 256, 18, MountainLogo(60), "logo.bmp");
  Line(card, 1, 20, 22, {"Arial", 15, navy, true});
  Line(card, 173, 20, 48, {"Arial", 9, MakeColorRef(100, 100, 110), false, true});
  Line(card, 7, 20, 64, {"Arial", 9, orange, true});
  Art(card, 10001, 20, 100, ShadedBand(296, 2, orange, MakeColorRef(250, 200, 160)), "rule.bmp");
  Address(card, 20, 114, 14, {"Arial", 8, navy});
  ContactRows(card, 126, 170, 110, 13, {"Arial", 7, orange, true}, {"Arial", 8, navy});
}

// Here the contact rows take the left column and the address takes the right one at 214, the other
// way round from Plain and ColourBand.
void DarkCard(CardDocument& card) {
  CardSize(card, kInchCard, "1603");
  const ColorRef gold = MakeColorRef(214, 178, 94), light = MakeColorRef(222, 224, 230);
  card.SetBackgroundColour(MakeColorRef(34, 40, 49));
  Line(card, 1, 24, 30, {"Arial", 15, kWhite, true});
  Line(card, 173, 24, 56, {"Arial", 9, gold, false, true});
  Art(card, 10000, 24, 76, ShadedBand(44, 2, gold, gold), "rule.bmp");
  Line(card, 7, 24, 86, {"Arial", 9, light, true});
  ContactRows(card, 24, 68, 116, 14, {"Arial", 7, gold, true}, {"Arial", 8, light});
  Address(card, 214, 116, 14, {"Arial", 8, light});
}

// The name across the top; below it the address and the contact lines in two columns with a
// rule between them, the right one wide enough for a long e-mail address.
void TwoColumns(CardDocument& card) {
  CardSize(card, kInchCard, "1603");
  const ColorRef plum = MakeColorRef(84, 40, 110), grey = MakeColorRef(90, 90, 100);
  Line(card, 1, 18, 20, {"Arial", 13, plum, true});
  Line(card, 173, 18, 44, {"Arial", 8, grey, false, true});
  Line(card, 7, 18, 60, {"Arial", 9, MakeColorRef(50, 50, 60), true});
  Address(card, 18, 104, 14, {"Arial", 8, grey});
  // A band 1 unit wide and 84 high at 146 spans 92 to 176, between the address at 18 and the
  // contact lines at 158.
  Art(card, 10000, 146, 92, ShadedBand(1, 84, MakeColorRef(200, 190, 210), plum), "divider.bmp");
  const Style line{"Arial", 8, MakeColorRef(50, 50, 60)};
  int top = 98;
  for (std::int32_t id : {39, 45, 73, 76}) {
    Line(card, id, 158, top, line);
    top += 18;
  }
}

void VerticalAccent(CardDocument& card) {
  CardSize(card, kInchCard, "1603");
  const ColorRef coral = MakeColorRef(232, 90, 79), ink = MakeColorRef(45, 45, 45);
  // A solid 9-wide coral strip sits at the left edge; after a 4-unit gap comes a 2-wide strip at
  // 13 shading into coral. Both run the full height.
  Art(card, 10000, 0, 0, ShadedBand(9, 192, coral, coral), "accent.bmp");
  Art(card, 10001, 13, 0, ShadedBand(2, 192, MakeColorRef(250, 190, 180), coral), "accent2.bmp");
  Line(card, 1, 30, 24, {"Arial", 15, ink, true});
  Line(card, 173, 30, 50, {"Arial", 9, coral, true});
  Line(card, 7, 30, 66, {"Arial", 9, MakeColorRef(120, 120, 120)});
  ContactRows(card, 30, 74, 112, 14, {"Arial", 7, coral, true}, {"Arial", 8, ink});
  Address(card, 214, 112, 14, {"Arial", 8, ink});
}

void MillimetreCard(CardDocument& card) {
  CardSize(card, kMillimetreCard, "1603");
  const ColorRef green = MakeColorRef(30, 74, 52), brown = MakeColorRef(110, 90, 70);
  card.SetBackgroundColour(MakeColorRef(250, 247, 238));
  // Two 281-wide rules, at tops 16 and 190 and both running from 20 to 301, frame the text; they
  // share a name but not an id.
  Art(card, 10000, 20, 16, ShadedBand(281, 2, green, green), "rule.bmp");
  Art(card, 10001, 20, 190, ShadedBand(281, 2, green, green), "rule.bmp");
  Line(card, 7, 20, 26, {"Times New Roman", 9, brown, false, true});
  Line(card, 1, 20, 50, {"Times New Roman", 16, green, true});
  Line(card, 173, 20, 76, {"Times New Roman", 10, brown, false, true});
  ContactRows(card, 20, 62, 108, 15, {"Times New Roman", 8, brown, false, true},
              {"Times New Roman", 9, green});
  Address(card, 206, 108, 15, {"Times New Roman", 9, green});
}

// name becomes the file stem of the template and its previews; build fills an empty CardDocument.
struct Design {
  const char* name;
  std::function<void(CardDocument&)> build;
};

const std::vector<Design>& Designs() {
  // The list is built once, on the first call. Its order is the order in which main writes the
  // designs, and main stops at the first one that fails.
  static const std::vector<Design> designs = {
      {"classic", Plain},
      {"colour-band", ColourBand},
      {"photo-left", PhotoLeft},
      {"logo-right", LogoRight},
      {"dark", DarkCard},
      {"two-columns", TwoColumns},
      {"vertical-accent", VerticalAccent},
      {"millimetre", MillimetreCard},
  };
  return designs;
}

// The person the previews show.
void SamplePerson(CardDocument& card) {
  card.ApplyDefaultLabels();
  const std::pair<std::int32_t, const char*> items[] = {
      {2, "Jordan"},
      {4, "Avery"},
      {173, "Senior Architect"},
      {7, "Northwind Studio"},
      {15, "12 Harbour Road"},
      {18, "Portland"},
      {20, "OR"},
      {22, "97201"},
      {39, "(503) 555-0142"},
      {45, "(503) 555-0143"},
      {73, "jordan@northwind.example"},
      {76, "www.northwind.example"},
  };
  for (const auto& [id, text] : items) card.SetInfo(id, text);
}

// The template bytes are read back into a separate document and applied to the sample person, so
// the preview is drawn from what is saved. All encoding happens before any write. If the template
// cannot be read back, nothing is written; if GIF encoding fails, NAME.at is still written but
// NAME.gif is not.
bool WriteDesign(const Design& design, const std::filesystem::path& folder, bool png,
                 const LabelTexts& labels, const TextPainter* painter) {
  CardDocument designer;
  design.build(designer);
  const std::vector<std::uint8_t> bytes = designer.WriteDocument(true);
  const std::string stem = (folder / design.name).string();

  CardDocument templateRead;
  CardDocument person;
  // Label texts and painter are set before SamplePerson runs, so they are in place when it applies
  // the default labels.
  person.SetLabelTexts(&labels);
  person.SetTextPainter(painter);
  SamplePerson(person);
  if (!ReadTemplateDesign(bytes.data(), bytes.size(), templateRead)) return false;
  ApplyTemplateDesign(person, templateRead, CardPlacement{});
  const Bitmap preview = RenderCardImage(person);
  const auto gif = EncodeExport(preview, ImageFileType::kGif);
  // The PNG is encoded only with --png; otherwise pngBytes stays empty and the last clause of the
  // return is true.
  const auto pngBytes = png ? EncodeExport(preview, ImageFileType::kPng) : std::nullopt;
  return WriteFileReplacing(stem + ".at", bytes) && gif &&
         WriteFileReplacing(stem + ".gif", *gif) &&
         (!png || (pngBytes && WriteFileReplacing(stem + ".png", *pngBytes)));
}

}  // namespace
}  // namespace quelda

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] != "--png")) {
    std::fputs("usage: quelda-gallery-designs OUTDIR [--png]\n", stderr);
    return 2;
  }
  const std::filesystem::path folder = args[0];
  std::error_code error;
  // The error_code overload reports a failure through error rather than by throwing, and error is
  // never looked at, so an already existing folder goes through.
  std::filesystem::create_directories(folder, error);
  // Texts, labels and fonts are set up once and shared by all designs; fonts, which supplies the
  // painter, lives through the whole loop.
  quelda::TextTable texts;
  quelda::LoadProgramTexts(texts);
  const quelda::CountryTable countries;
  const quelda::TextTableLabels labels(texts, countries);
  const quelda::CardFonts fonts;
  for (const quelda::Design& design : quelda::Designs()) {
    if (!quelda::WriteDesign(design, folder, args.size() == 2, labels, fonts.Painter())) {
      std::fprintf(stderr, "%s: could not be written\n", design.name);
      return 1;
    }
  }
  return 0;
}

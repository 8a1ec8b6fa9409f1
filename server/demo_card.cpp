// Writes a demonstration deploy for the browser and load scripts: a stamped card picture with
// blocks where its lines would be, its upload description, the highlight picture of the e-mail
// area and of the street block, and the credential value, into one folder.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "codecs/gif_encoder.h"
#include "document/card_document.h"
#include "document/card_stamp.h"
#include "document/object_ids.h"
#include "text/credential.h"

namespace {

struct Line {
  int id;
  const char* text;
  int left, top, clickIndex;
};
constexpr Line kLines[] = {
    {1, "Ann Lee", 100, 30, 0},
    {73, "ann@example.com", 180, 130, 1},
    {76, "www.example.com", 180, 150, 2},
    {15, "1 Main St", 12, 130, 1001},
    {18, "Springfield, IL 62701", 12, 150, 1001},
};
constexpr int kWidth = 336, kHeight = 192, kLineHeight = 14;

int WidthOf(const Line& line) {
  return 7 * static_cast<int>(std::char_traits<char>::length(line.text));
}

void FillRect(quelda::Bitmap& card, int left, int top, int width, int height,
              quelda::ColorRef colour) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) card.SetPixel(x, y, colour);
}

// A "photo": a patch of many colours that compresses about as badly as a real one, so the card
// weighs what a real card does (some 6 KB).
void DrawPhoto(quelda::Bitmap& card) {
  std::uint32_t state = 12345;
  for (int y = 20; y < 88; ++y) {
    for (int x = 12; x < 72; ++x) {
      state = state * 1103515245u + 12345u;
      const auto shade = static_cast<std::uint8_t>(((state >> 16) & 7) * 24 + x);
      card.SetPixel(x, y,
                    quelda::MakeColorRef(shade, static_cast<std::uint8_t>(shade / 2 + y), 160));
    }
  }
}

// The card with every line as a grey block; the lines of `highlighted` in red.
quelda::Bitmap DrawCard(int highlighted) {
  quelda::Bitmap card(kWidth, kHeight, quelda::MakeColorRef(250, 248, 235));
  DrawPhoto(card);
  for (const Line& line : kLines) {
    const bool lit = highlighted != 0 && line.clickIndex == highlighted;
    FillRect(card, line.left, line.top + 3, WidthOf(line), kLineHeight - 6,
             lit ? quelda::MakeColorRef(255, 0, 0) : quelda::MakeColorRef(60, 60, 90));
  }
  return card;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::vector<std::uint8_t> Description() {
  quelda::CardDocument document;
  document.SetObject(quelda::object_id::kCardGeometry, "12,10,336,192");
  document.SetInfo(2, "Ann");
  document.SetInfo(4, "Lee");
  document.SetInfo(15, "1 Main St");
  document.SetInfo(18, "Springfield");
  document.SetInfo(20, "IL");
  document.SetInfo(22, "62701");
  document.SetInfo(73, "ann@example.com");
  document.SetInfo(76, "www.example.com");
  for (const Line& line : kLines) {
    quelda::CardObject* object = document.SetObject(line.id, line.text);
    object->left = line.left;
    object->top = line.top;
    object->width = WidthOf(line);
    object->height = kLineHeight;
    object->colour = line.clickIndex;
  }
  quelda::CardObject* clicks = document.SetObject(quelda::object_id::kClickOptions, "clks");
  clicks->left = clicks->top = clicks->width = clicks->height = 0;
  return document.WriteUpload();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: quelda-server-demo FOLDER NAME PASSWORD HOST\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::string name = quelda::NormaliseUserName(argv[2]);
  std::filesystem::create_directories(folder);
  const bool written =
      WriteFile(folder / "card.gif",
                quelda::StampCardImage(quelda::EncodeGif(DrawCard(0)), name, argv[4])) &&
      WriteFile(folder / "card.info", Description()) &&
      WriteFile(folder / "hlight73.gif", quelda::EncodeGif(DrawCard(1))) &&
      WriteFile(folder / "hlight1.gif", quelda::EncodeGif(DrawCard(1001)));
  std::ofstream(folder / "id") << quelda::EncodeCredential(argv[3], name);
  std::ofstream(folder / "name") << name;
  // The body of "?passhelp": a reminder address enciphered with the password.
  std::ofstream(folder / "reminder")
      << quelda::EncodeCredential(name + "@example.invalid", argv[3]);
  // For the probe's floods: a wrong credential for the same name, and credentials for the names
  // PROBE0 to PROBE499, one a line.
  std::ofstream(folder / "wrong-id") << quelda::EncodeCredential(std::string(argv[3]) + "x", name);
  std::ofstream probes(folder / "probe-ids");
  for (int i = 0; i < 500; ++i)
    probes << quelda::EncodeCredential(argv[3], "PROBE" + std::to_string(i)) << "\n";
  return written ? 0 : 1;
}

/*
 * Turns the text table into the pages of the stepping help windows, and assembles the About text.
 * BuildHelpPages picks a builder by panel kind. Introduction pages come from runs of consecutive
 * text ids, graphics pages gather title-and-text topic pairs three to a page, and tutorial pages
 * give each step a numbered title. Every page gets its picture caption through PictureCaption, so
 * a page without a picture gets an empty caption.
 */
#include "online/help_pages.h"

#include <initializer_list>

#include "base/program_version.h"
#include "text/lang.h"

namespace quelda {

namespace {

using P = HelpPicture;

constexpr int kTextStep = 1230;     // "Step"
constexpr int kTextOf = 1231;       // "of"
constexpr int kTextVersion = 2960;  // "Version"
constexpr int kTextTagline = 2961;
constexpr int kTextOwnership = 2963;

// A page whose title and lines are consecutive texts: the title, then the lines up to `last`.
struct TextRun {
  int titleId;
  int lastId;
  HelpPicture picture = P::kNone;
};

// The introduction: a welcome, then one page for each thing the program does.
constexpr TextRun kIntroduction[] = {
    {801, 804, P::kMainWindow},       {805, 808, P::kAccountStep},
    {809, 814, P::kNamePage},         {815, 819, P::kCard},
    {820, 821, P::kMainWindow},       {822, 824},
    {825, 828, P::kAccountStep},      {829, 832, P::kDeployStep},
    {833, 835, P::kEmailProgramStep}, {836, 838},
    {839, 840, P::kPrintWindow},      {841, 843, P::kCard},
    {844, 851, P::kMainWindow},
};

// The graphics help: topics of a title and one text each, three to a page.
constexpr int kGraphicsFirstTopic = 602;
// Topics start at even ids with their text at the next id, so the loop steps by two.
// kGraphicsLastTopic is the last title read.
constexpr int kGraphicsLastTopic = 698;
constexpr int kTopicsPerPage = 3;
// Topics that a later topic explains better ("Repaint the card" shares its id with
// "Locate an item", which has its own topic).
constexpr int kSkippedTopic = 630;

// The tutorials: one instruction a step.
struct TutorialStep {
  int textId;
  HelpPicture picture = P::kNone;
};
constexpr TutorialStep kDesignTutorial[] = {
    {1211, P::kMainWindow},   {1212, P::kNamePage},   {1213, P::kCard},
    {1214, P::kBusinessPage}, {1215, P::kPhonePage},  {1216, P::kPhonePage},
    {1217, P::kCard},         {1218, P::kCard},       {1219, P::kCard},
    {1220, P::kMainWindow},   {1221, P::kMainWindow}, {1222},
};
constexpr TutorialStep kEmailTutorial[] = {
    {1254, P::kMainWindow},       {1255, P::kAccountStep},
    {1256, P::kAccountStep},      {1257, P::kAccountStep},
    {1258, P::kDeployStep},       {1259, P::kDeployStep},
    {1260, P::kEmailProgramStep}, {1261},
    {1262, P::kDeployStep},       {1263},
};

// The line under each picture.
struct PictureCaptionText {
  HelpPicture picture;
  int textId;
};
constexpr PictureCaptionText kPictureCaptions[] = {
    {P::kMainWindow, 3640},  {P::kCard, 3641},
    {P::kNamePage, 3642},    {P::kBusinessPage, 3643},
    {P::kPhonePage, 3644},   {P::kAccountStep, 3645},
    {P::kDeployStep, 3646},  {P::kEmailProgramStep, 3647},
    {P::kPrintWindow, 3648},
};

// One page per run, in table order.
std::vector<HelpPage> IntroductionPages(const TextTable& texts) {
  std::vector<HelpPage> pages;
  for (const TextRun& run : kIntroduction) {
    HelpPage page{
        texts.LookupText(run.titleId), {}, run.picture, PictureCaption(run.picture, texts)};
    for (int id = run.titleId + 1; id <= run.lastId; ++id)
      page.text += (id > run.titleId + 1 ? "\n" : "") + texts.LookupText(id);
    pages.push_back(std::move(page));
  }
  return pages;
}

// onPage starts full, so the first topic opens a page. The first topic on a page gives the page
// title, and only its text goes into the body. Each later topic adds a blank line, its own title,
// a line feed and its text. So 602, 604 and 606 make page one, titled 602, and 608 opens page two.
// A skipped topic does not count, so the next topic takes its place on the page.
std::vector<HelpPage> GraphicsPages(const TextTable& texts) {
  std::vector<HelpPage> pages;
  int onPage = kTopicsPerPage;
  for (int id = kGraphicsFirstTopic; id <= kGraphicsLastTopic; id += 2) {
    if (id == kSkippedTopic) continue;
    if (onPage == kTopicsPerPage) {
      // The editor as a whole comes first, with the window it speaks of.
      const HelpPicture picture = pages.empty() ? P::kMainWindow : P::kNone;
      pages.push_back({texts.LookupText(id), {}, picture, PictureCaption(picture, texts)});
      onPage = 0;
    }
    HelpPage& page = pages.back();
    if (onPage > 0) page.text += "\n\n" + texts.LookupText(id) + "\n";
    page.text += texts.LookupText(id + 1);
    ++onPage;
  }
  return pages;
}

// N is the length of the array, so the page count and the "of N" in each title always match the
// steps. Step 3 of 12 gets the title "<Step> 3 <of> 12", with both words from the text table.
template <std::size_t N>
std::vector<HelpPage> TutorialPages(const TutorialStep (&steps)[N], const TextTable& texts) {
  std::vector<HelpPage> pages;
  for (std::size_t i = 0; i < N; ++i)
    pages.push_back({texts.LookupText(kTextStep) + " " + std::to_string(i + 1) + " " +
                         texts.LookupText(kTextOf) + " " + std::to_string(N),
                     texts.LookupText(steps[i].textId), steps[i].picture,
                     PictureCaption(steps[i].picture, texts)});
  return pages;
}

}  // namespace

// A linear search that returns the first match. kNone has no entry, so it and any unlisted picture
// get an empty string.
std::string PictureCaption(HelpPicture picture, const TextTable& texts) {
  for (const PictureCaptionText& caption : kPictureCaptions)
    if (caption.picture == picture) return texts.LookupText(caption.textId);
  return {};
}

// Two kinds share each tutorial: the intro and design kinds give the same design steps, and both
// e-mail kinds give the e-mail steps.
std::vector<HelpPage> BuildHelpPages(PanelKind kind, const TextTable& texts) {
  switch (kind) {
    case PanelKind::kIntroduction:
      return IntroductionPages(texts);
    case PanelKind::kGraphicsMenu:
      return GraphicsPages(texts);
    case PanelKind::kIntroTutorial:
    case PanelKind::kTutorialDesign:
      return TutorialPages(kDesignTutorial, texts);
    case PanelKind::kTutorialEmail:
    case PanelKind::kTutorialEmailAgain:
      return TutorialPages(kEmailTutorial, texts);
    default:
      return {};
  }
}

bool IsTutorial(PanelKind kind) {
  return kind == PanelKind::kIntroTutorial || kind == PanelKind::kTutorialDesign ||
         kind == PanelKind::kTutorialEmail || kind == PanelKind::kTutorialEmailAgain;
}

// QUELDA_VERSION is a macro supplied by the build.
std::string ProgramVersion() { return QUELDA_VERSION; }

// Only the "Version" word, the tagline and the ownership line come from the text table; the
// program name and the licence paragraphs are fixed English.
std::string AboutText(const TextTable& texts) {
  return "Zindral\n" + texts.LookupText(kTextVersion) + " " + ProgramVersion() + "\n" +
         texts.LookupText(kTextTagline) + "\n\n" + texts.LookupText(kTextOwnership) +
         "\n\n"
         "The program is built with these libraries, each under its own licence:\n\n"
         "Qt 6 -- the windows, pictures and printing. Used under the GNU Lesser General Public "
         "License, version 3: you may replace the Qt libraries the program uses with your own "
         "build of them.\n\n"
         "libjpeg-turbo -- reading and writing JPEG pictures. Used under the Independent JPEG "
         "Group's licence and the modified BSD licence. This software is based in part on the "
         "work of the Independent JPEG Group.\n\n"
         "libpng -- reading and writing PNG pictures. Used under the PNG Reference Library "
         "License, version 2.\n\n"
         "zlib -- the compression inside PNG pictures. Used under the zlib licence.\n\n"
         "SQLite -- the store of the program's settings. SQLite is in the public domain.\n";
}

}  // namespace quelda

/*
 * Tests the signature file writers. WriteOutlookSignatureFiles writes four files with one base
 * name, an html page, an emptied txt, an rtf and a tirm marker, and stores the .html path back in
 * settings. A file that is not the program's own is kept as .bak first, while the program's own
 * set is overwritten. When the page cannot be written it asks through the callback for another
 * place, and a path on a drive other than c: is written to the same path on c:.
 * WriteExpressSignatureFile writes one page and returns false for a d: path.
 */
#include "mailsetup/signature_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "mail_fixture.h"
#include "mailsetup/signature_page.h"

namespace quelda {
namespace {

// The exact content of the .tirm marker file the writer puts beside its page.
const std::string kMarker = "SoftwareID=2384597\r\n";

class SignatureFiles : public MailFixture {
 protected:
  // Each call resets asked_, so a test sees whether this call used the callback. answer is what
  // the callback returns.
  SignatureFilesResult Write(const std::string& path,
                             std::optional<std::string> answer = std::nullopt) {
    settings_.OutlookSignaturePath = path;
    asked_ = false;
    return WriteOutlookSignatureFiles(settings_, "<HTML>\r\n ", [&] {
      asked_ = true;
      return answer;
    });
  }
  SignatureSettings settings_;
  bool asked_ = false;
};

TEST_F(SignatureFiles, WritesTheWholeSet) {
  WriteFile("c:\\Sig\\Card_1.txt", "old text");  // the text companion is always emptied
  const SignatureFilesResult result = Write("c:\\Sig\\Card_1.htm");
  EXPECT_TRUE(result);
  EXPECT_FALSE(asked_);
  // A .htm path is stored back with the .html extension.
  EXPECT_EQ(settings_.OutlookSignaturePath, "c:\\Sig\\Card_1.html");
  // The page text is kept as given, trailing blank included, with CRLF appended.
  EXPECT_EQ(FileText("c:\\Sig\\Card_1.html"), "<HTML>\r\n \r\n");
  EXPECT_EQ(FileText("c:\\Sig\\Card_1.txt"), "");
  EXPECT_EQ(FileText("c:\\Sig\\Card_1.rtf"), RenderSignatureRtf() + "\r\n");
  EXPECT_EQ(FileText("c:\\Sig\\Card_1.tirm"), kMarker);
  // HasOwnMarker is true for the page once the .tirm file is beside it.
  EXPECT_TRUE(HasOwnMarker("c:\\Sig\\Card_1.html"));
  // Not ours before: the person's text file was kept.
  EXPECT_EQ(FileText("c:\\Sig\\Card_1.txt.bak"), "old text");
}

TEST_F(SignatureFiles, OwnSetIsReplacedWithoutBackups) {
  ASSERT_TRUE(Write("c:\\Sig\\Card_2.html"));
  // The second write finds its own marker, so it overwrites without making a .bak.
  ASSERT_TRUE(Write("c:\\Sig\\Card_2.html"));
  EXPECT_EQ(FileText("c:\\Sig\\Card_2.html.bak"), "<missing>");
}

TEST_F(SignatureFiles, ForeignPageIsBackedUpOnce) {
  WriteFile("c:\\Sig\\Card_3.html", "theirs");
  ASSERT_TRUE(Write("c:\\Sig\\Card_3.html"));
  EXPECT_EQ(FileText("c:\\Sig\\Card_3.html.bak"), "theirs");
}

TEST_F(SignatureFiles, OtherDriveFallsBackToDriveC) {
  // A page on d: is written to the same path on c:, and the stored path is changed to match.
  const SignatureFilesResult result = Write("d:\\Profiles\\Sig\\Card_1.html");
  EXPECT_TRUE(result);
  EXPECT_EQ(settings_.OutlookSignaturePath, "c:\\Profiles\\Sig\\Card_1.html");
  for (const char* extension : {"html", "txt", "rtf", "tirm"})
    EXPECT_NE(FileText(std::string("c:\\Profiles\\Sig\\Card_1.") + extension), "<missing>")
        << extension;
}

TEST_F(SignatureFiles, ReadOnlyPageIsRefusedThenAsked) {
  WriteFile("c:\\Sig\\Card_1.html", "locked");
  chmod(ProgramHostPath("c:\\Sig\\Card_1.html").c_str(), 0444);
  // Refused by the file's mode, so even root does not write over it. Cancelled: not written.
  SignatureFilesResult result = Write("c:\\Sig\\Card_1.html");
  EXPECT_FALSE(result.pageWritten);
  // The refusal led to the callback. With nullopt, the file keeps its old text.
  EXPECT_TRUE(asked_);
  EXPECT_EQ(FileText("c:\\Sig\\Card_1.html"), "locked");

  // A place the person chose counts as written; the companions go beside it.
  result = Write("c:\\Sig\\Card_1.html", "c:\\Chosen\\Mine.html");
  EXPECT_TRUE(result.pageWritten);
  EXPECT_EQ(settings_.OutlookSignaturePath, "c:\\Chosen\\Mine.html");
  // The marker goes beside the chosen page with the same base name.
  EXPECT_EQ(FileText("c:\\Chosen\\Mine.tirm"), kMarker);
}

TEST_F(SignatureFiles, ReadOnlyAncestorsInTheCTreeAreCleared) {
  // x exists only so that WriteFile creates the whole folder chain.
  WriteFile("c:\\A\\B\\Sig\\x", "");
  const auto mode = [&](const char* path) {
    struct stat info {};
    stat(ProgramHostPath(path).c_str(), &info);
    return info.st_mode & 0777;
  };
  // Both an ancestor and the page's own folder are made read-only before writing.
  chmod(ProgramHostPath("c:\\A").c_str(), 0555);
  chmod(ProgramHostPath("c:\\A\\B\\Sig").c_str(), 0555);
  Write("c:\\A\\B\\Sig\\Card_1.html");
  EXPECT_EQ(mode("c:\\A"), 0755u);
  EXPECT_EQ(mode("c:\\A\\B\\Sig"), 0555u);  // the page's own folder is left alone
  // Makes the folder writable again so the temporary folder can be cleaned up.
  chmod(ProgramHostPath("c:\\A\\B\\Sig").c_str(), 0755);
}

TEST_F(SignatureFiles, FoldersOutsideTheCTreeAreNotCreated) {
  // A host path outside the program's c: tree, passed as if it were a program path.
  const std::string outside = (temp_.Path() / "outside" / "Card_1.html").string();
  // The second attempt puts the same path on drive c:, inside the program's own tree.
  EXPECT_TRUE(Write(outside).pageWritten);
  // The stored path gains the c: prefix, and the outside folder is never created.
  EXPECT_EQ(settings_.OutlookSignaturePath, "c:" + outside);
  EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "outside"));
}

TEST_F(SignatureFiles, ExpressPageReplacesTheFile) {
  settings_.ExpressSignaturePath = "c:\\Store\\template.html";
  WriteFile(settings_.ExpressSignaturePath, "theirs");
  // The old page is kept as .bak and replaced, with CRLF appended.
  EXPECT_TRUE(WriteExpressSignatureFile(settings_, "page", false));
  EXPECT_EQ(FileText(settings_.ExpressSignaturePath), "page\r\n");
  EXPECT_EQ(FileText("c:\\Store\\template.html.bak"), "theirs");
  settings_.ExpressSignaturePath = "d:\\template.html";
  // A d: path fails here. Unlike the Outlook writer, there is no retry on c:.
  EXPECT_FALSE(WriteExpressSignatureFile(settings_, "page", true));
}

}  // namespace
}  // namespace quelda

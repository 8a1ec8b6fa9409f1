/*
 * Tests setting up and removing an HTML mail signature. The fixture writes two identity sources
 * and one account source into a sandboxed config folder, and sets the composer mode in in-memory
 * desktop settings. Tests then run SetUpEvolution and RemoveEvolutionSetup and compare files and
 * settings byte for byte. Removal must restore the saved identity values and settings, and a
 * second removal reports nothing to remove. The last test reads the written files with GLib's
 * key-file parser when a system Python with GLib bindings exists.
 */
#include "mailsetup/evolution_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "linux_mail_fixture.h"
#include "mailsetup/desktop_settings.h"
#include "mailsetup/key_file.h"
#include "mailsetup/linux_mail_setup.h"
#include "platform/processes.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;

// An identity with an existing signature uid and empty values. Setup may change only its
// SignatureUid line, and removal must give back the exact text.
const char* const kWork =
    "[Data Source]\n"
    "DisplayName=jo@work.example\n"
    "Enabled=true\n"
    "Parent=\n"
    "\n"
    "[Mail Identity]\n"
    "Address=jo@work.example\n"
    "Name=Jo\n"
    "SignatureUid=1a2b3c\n"
    "\n"
    "[Mail Composition]\n"
    "Bcc=\n";
// An identity with no SignatureUid key, which removal must leave without one.
const char* const kHome =
    "[Data Source]\n"
    "DisplayName=jo@home.example\n"
    "\n"
    "[Mail Identity]\n"
    "Address=jo@home.example\n";
// An account source with no Mail Identity group, which setup must leave untouched.
const char* const kAccount =
    "[Data Source]\n"
    "DisplayName=jo@work.example\n"
    "\n"
    "[Mail Account]\n"
    "IdentityUid=work\n";

// The signature contains non-ASCII bytes, which must reach the signature file unchanged.
const char* const kSignature = "<TABLE>caf\xc3\xa9</TABLE>\n";

class EvolutionSetup : public LinuxMailFixture {
 protected:
  EvolutionSetup() {
    Write(folder_ / "sources/work.source", kWork);
    Write(folder_ / "sources/home.source", kHome);
    Write(folder_ / "sources/account.source", kAccount);
    // The value is stored in the quoted form the tests later compare against.
    desktop_.Add(std::string(kEvolutionMailSchema), "composer-mode", "'plain'");
  }
  std::string Uid(const std::string& file) {
    return KeyFile(Read(folder_ / "sources" / file))
        .Value("Mail Identity", "SignatureUid")
        .value_or("<none>");
  }
  SetupResult RunSetUp() {
    return SetUpEvolution(folder_, kSignature, "Zindral card", desktop_, texts_);
  }
  const fs::path folder_ = temp_.Path() / "config/evolution";
  // The signature file and its source file are both named after kEvolutionSignatureUid.
  const fs::path signature_ = folder_ / "signatures" / std::string(kEvolutionSignatureUid);
  const fs::path source_ = folder_ / "sources" / (std::string(kEvolutionSignatureUid) + ".source");
  MemoryDesktopSettings desktop_;
};

TEST_F(EvolutionSetup, PointsEveryIdentityAtAnHtmlSignature) {
  const SetupResult result = RunSetUp();
  ASSERT_TRUE(result) << result.message;
  EXPECT_EQ(result.message, Text(kEvolutionDoneText));
  EXPECT_EQ(Read(signature_), kSignature);
  EXPECT_EQ(Read(source_),
            "[Data Source]\nDisplayName=Zindral card\nEnabled=true\nParent=\n\n"
            "[Mail Signature]\nMimeType=text/html\n");
  EXPECT_EQ(Uid("work.source"), kEvolutionSignatureUid);
  EXPECT_EQ(Uid("home.source"), kEvolutionSignatureUid);
  EXPECT_EQ(Read(folder_ / "sources/account.source"), kAccount);
  EXPECT_EQ(desktop_.Read(kEvolutionMailSchema, "composer-mode"), "'html'");
  // Only the identity line changed.
  std::string expected = kWork;
  // Six is the length of "1a2b3c", the old uid in kWork.
  expected.replace(expected.find("1a2b3c"), 6, kEvolutionSignatureUid);
  EXPECT_EQ(Read(folder_ / "sources/work.source"), expected);
}

TEST_F(EvolutionSetup, RemoveRestoresWhatWasThere) {
  ASSERT_TRUE(RunSetUp());
  // A second setup must not overwrite the values saved by the first with its own, or removal could
  // not restore kWork.
  ASSERT_TRUE(RunSetUp());  // a second run keeps what the first one found
  const SetupResult removed = RemoveEvolutionSetup(folder_, desktop_, texts_);
  ASSERT_TRUE(removed) << removed.message;
  EXPECT_EQ(removed.message, Text(kEvolutionRemovedText));
  EXPECT_EQ(Read(folder_ / "sources/work.source"), kWork);
  EXPECT_EQ(Read(folder_ / "sources/home.source"), std::string(kHome));
  EXPECT_FALSE(fs::exists(signature_));
  EXPECT_FALSE(fs::exists(source_));
  EXPECT_FALSE(fs::exists(folder_ / std::string(kEvolutionSavedFile)));
  EXPECT_EQ(desktop_.Read(kEvolutionMailSchema, "composer-mode"), "'plain'");
  // With nothing saved any more, a second removal reports nothing to remove.
  EXPECT_EQ(RemoveEvolutionSetup(folder_, desktop_, texts_).message, Text(kNothingToRemoveText));
}

TEST_F(EvolutionSetup, RemoveKeepsASignatureChosenSince) {
  ASSERT_TRUE(RunSetUp());
  KeyFile work(Read(folder_ / "sources/work.source"));
  // A uid the person chose after setup survives removal, while home, which had none before, goes
  // back to having none.
  work.SetValue("Mail Identity", "SignatureUid", "chosen-later");
  Write(folder_ / "sources/work.source", work.Text());
  ASSERT_TRUE(RemoveEvolutionSetup(folder_, desktop_, texts_));
  EXPECT_EQ(Uid("work.source"), "chosen-later");
  EXPECT_EQ(Uid("home.source"), "<none>");
}

TEST_F(EvolutionSetup, OlderEvolutionSendsHtmlByItsSwitch) {
  MemoryDesktopSettings older;
  // These settings have only the boolean switch and no composer-mode key, and the setup flips it
  // and removal restores it.
  older.Add(std::string(kEvolutionMailSchema), "composer-send-html", "false");
  ASSERT_TRUE(SetUpEvolution(folder_, kSignature, "Zindral card", older, texts_));
  EXPECT_EQ(older.Read(kEvolutionMailSchema, "composer-send-html"), "true");
  ASSERT_TRUE(RemoveEvolutionSetup(folder_, older, texts_));
  EXPECT_EQ(older.Read(kEvolutionMailSchema, "composer-send-html"), "false");
}

TEST_F(EvolutionSetup, ComposerNotSwitchedIsANote) {
  // With every write failing, setup still succeeds and adds the composer note to its message.
  desktop_.failWrites = true;  // no settings service
  SetupResult result = RunSetUp();
  EXPECT_EQ(result.outcome, SetupOutcome::kDone);
  EXPECT_EQ(result.message, Text(kEvolutionDoneText) + " " + Text(kEvolutionComposerNoteText));
  // Settings without the schema also give the note, and the identities are still pointed at the
  // signature.
  MemoryDesktopSettings none;  // Evolution's settings schema is not installed
  result = SetUpEvolution(folder_, kSignature, "Zindral card", none, texts_);
  EXPECT_EQ(result.message, Text(kEvolutionDoneText) + " " + Text(kEvolutionComposerNoteText));
  EXPECT_EQ(Uid("home.source"), kEvolutionSignatureUid);
}

TEST_F(EvolutionSetup, RefusedWithoutAnIdentity) {
  // With only the account source left, setup fails and writes neither the signature nor the saved
  // file.
  fs::remove(folder_ / "sources/work.source");
  fs::remove(folder_ / "sources/home.source");
  const SetupResult result = RunSetUp();
  EXPECT_EQ(result.outcome, SetupOutcome::kError);
  EXPECT_EQ(result.message, Text(kNoEvolutionAccountText));
  EXPECT_FALSE(fs::exists(signature_));
  EXPECT_FALSE(fs::exists(folder_ / std::string(kEvolutionSavedFile)));
}

// GLib's own key-file reader, the one Evolution's source registry uses, reads what was written.
TEST_F(EvolutionSetup, GlibReadsTheWrittenFiles) {
  // Debian's own Python, which python3-gi serves (a Python of pyenv or a venv may come first).
  const std::string python = "/usr/bin/python3";
  const auto gi = RunProgram({python, "-c", "from gi.repository import GLib"});
  if (!gi || gi->exitCode != 0)
    GTEST_SKIP() << "/usr/bin/python3 with GLib's introspection (python3-gi) is not installed";
  // A display name with a leading space, a tab and a trailing backslash checks that the writer's
  // escaping reads back through GLib.
  ASSERT_TRUE(SetUpEvolution(folder_, kSignature, " Zindral\tcard\\", desktop_, texts_));
  // Reads path, group and key triples from the arguments, and prints each value followed by a bar.
  const char* const script =
      "import sys\n"
      "from gi.repository import GLib\n"
      "for path, group, key in zip(sys.argv[1::3], sys.argv[2::3], sys.argv[3::3]):\n"
      "    k = GLib.KeyFile()\n"
      "    k.load_from_file(path, GLib.KeyFileFlags.NONE)\n"
      "    sys.stdout.write(k.get_string(group, key) + '|')\n";
  const auto run =
      RunProgram({python, "-c", script, source_.string(), "Data Source", "DisplayName",
                  source_.string(), "Mail Signature", "MimeType",
                  (folder_ / "sources/work.source").string(), "Mail Identity", "SignatureUid",
                  (folder_ / "sources/home.source").string(), "Mail Identity", "SignatureUid"});
  ASSERT_TRUE(run);
  EXPECT_EQ(run->exitCode, 0);
  EXPECT_EQ(run->output, " Zindral\tcard\\|text/html|quelda-card-signature|quelda-card-signature|");
}

}  // namespace
}  // namespace quelda

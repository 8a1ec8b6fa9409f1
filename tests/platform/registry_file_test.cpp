/*
 * Checks the REGEDIT4 text export and import of the registry store, each test working on a fresh
 * unseeded store. ExportRegFile renders one hive subtree as a string, or gives nullopt when the
 * path names no key. ImportRegFile parses such text into a store and returns a result that
 * converts to bool and carries a line number and a message on failure. The round-trip test
 * exports, imports into an empty store and exports again, so both directions are held to the same
 * byte layout.
 */
#include "platform/registry_file.h"

#include <gtest/gtest.h>

#include <string>

namespace quelda {
namespace {

// Store file name given to every Registry here; with Seeding::kNone each test starts from a store
// holding only what it writes itself.
constexpr const char* kInMemory = ":memory:";

// The expected text shows the layout: a header line, a blank line, then per key a bracketed header
// with the hive's full name, its values, and a blank line, all ended by CR LF, with @ standing for
// the empty-named default value.
TEST(RegFile, ExportWritesRegedit4) {
  Registry registry(kInMemory, Registry::Seeding::kNone);
  RegistryKey key = registry.CreateKey(Hive::kCurrentUser, "Software\\Test");
  key.WriteString("", "default");
  key.WriteString("Path", "c:\\My Documents\\\"card\".ac");
  key.WriteInteger("Count", 42);
  key.WriteInteger("Minus", -1);
  // Bytes above 0x7F in names and data pass through the export unchanged, with no re-encoding.
  registry.CreateKey(Hive::kCurrentUser, "Software\\Test\\sub").WriteString("Caf\xE9", "\x80");
  registry.CreateKey(Hive::kCurrentUser, "Software\\Test\\Empty");

  // One leading and one trailing separator are accepted. 42 becomes dword:0000002a and -1 becomes
  // ffffffff, its 32-bit two's complement; backslashes and quotes in data are escaped with a
  // backslash; "Empty" is listed before "sub" because subkey order ignores case, and a key without
  // values still gets its header.
  EXPECT_EQ(ExportRegFile(registry, Hive::kCurrentUser, "\\Software\\Test\\"),
            "REGEDIT4\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Test]\r\n"
            "@=\"default\"\r\n"
            "\"Path\"=\"c:\\\\My Documents\\\\\\\"card\\\".ac\"\r\n"
            "\"Count\"=dword:0000002a\r\n"
            "\"Minus\"=dword:ffffffff\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Test\\Empty]\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Test\\sub]\r\n"
            "\"Caf\xE9\"=\"\x80\"\r\n"
            "\r\n");
  // A missing key gives nullopt rather than an empty file, and a doubled separator is an empty
  // path component, which names no key.
  EXPECT_EQ(ExportRegFile(registry, Hive::kCurrentUser, "Software\\Missing"), std::nullopt);
  EXPECT_EQ(ExportRegFile(registry, Hive::kCurrentUser, "Software\\\\Test"), std::nullopt);
}

// The source holds the awkward cases: a quote and a high byte in data, CR LF inside data, an empty
// default value, a name holding ] = and a quote, INT32_MIN, and a key name holding ].
TEST(RegFile, RoundTripGivesIdenticalBytes) {
  Registry source(kInMemory, Registry::Seeding::kNone);
  RegistryKey product = source.CreateKey(Hive::kCurrentUser, "Software\\Ostrevik Systems\\Zindral");
  product.WriteInteger("units", 2);
  product.WriteString("reopen1", "c:\\My Documents\\na\xEFve \"card\".ac");
  product.WriteString("multi", "line one\r\nline two\n");
  product.WriteString("", "");
  product.WriteString("odd]=\"name", "=");
  product.WriteInteger("min", INT32_MIN);
  source.CreateKey(Hive::kCurrentUser, "Software\\Ostrevik Systems\\Zindral\\CustomColors")
      .WriteString("colorA", "FFFFFF");
  // A ] inside a key name must not end the bracketed header early when the file is read back.
  source.CreateKey(Hive::kCurrentUser, "Software\\Ostrevik Systems\\Zindral\\a]b");
  source.CreateKey(Hive::kCurrentUser, "Software\\Ostrevik Systems\\Quorentis")
      .WriteInteger("size", 12);

  const auto first = ExportRegFile(source, Hive::kCurrentUser, "Software\\Ostrevik Systems");
  ASSERT_TRUE(first);
  Registry target(kInMemory, Registry::Seeding::kNone);
  const RegImportResult imported = ImportRegFile(target, *first);
  ASSERT_TRUE(imported) << imported.line << ": " << imported.message;
  EXPECT_EQ(ExportRegFile(target, Hive::kCurrentUser, "Software\\Ostrevik Systems"), first);

  RegistryKey copy = target.OpenKey(Hive::kCurrentUser, "Software\\Ostrevik Systems\\Zindral");
  EXPECT_EQ(copy.ReadInteger("units"), 2);
  EXPECT_EQ(copy.ReadString("multi"), "line one\r\nline two\n");
  EXPECT_EQ(copy.ReadInteger("min"), INT32_MIN);
  // Values() compares names, types, data and order together, so the copy also keeps the source's
  // creation order.
  EXPECT_EQ(copy.Values(), product.Values());
}

// Import accepts LF-only line ends, ';' comment lines, blank lines, a lowercase hive name, spaces
// around '=' and trailing spaces; '-' as the data deletes that value, and a '[-...]' header
// deletes that key, even when the key does not exist.
TEST(RegFile, ImportAcceptsHandWrittenFiles) {
  Registry registry(kInMemory, Registry::Seeding::kNone);
  registry.CreateKey(Hive::kLocalMachine, "Old\\Sub").WriteString("x", "1");
  registry.CreateKey(Hive::kCurrentUser, "Keep").WriteString("gone", "1");
  const RegImportResult result = ImportRegFile(registry,
                                               "REGEDIT4\n"
                                               "; a comment\n"
                                               "\n"
                                               "[hkey_current_user\\Keep]\n"
                                               "  \"gone\" = -\n"
                                               "@ = \"default\"   \n"
                                               "\"n\"=dword:7FFFFFFF\n"
                                               "[-HKEY_LOCAL_MACHINE\\Old]\n"
                                               "[-HKEY_LOCAL_MACHINE\\Never\\There]\n");
  ASSERT_TRUE(result) << result.line << ": " << result.message;
  RegistryKey keep = registry.OpenKey(Hive::kCurrentUser, "Keep");
  EXPECT_FALSE(keep.ValueExists("gone"));
  EXPECT_EQ(keep.ReadString(""), "default");
  // Upper-case hex digits are read too; 7FFFFFFF is the largest value that stays positive in 32
  // bits.
  EXPECT_EQ(keep.ReadInteger("n"), INT32_MAX);
  EXPECT_FALSE(registry.KeyExists(Hive::kLocalMachine, "Old"));
}

// A bad line rejects the whole file: nothing of it lands, and the result names the line.
TEST(RegFile, MalformedLinesAreRefusedWithTheirLineNumber) {
  // Each case is a file text and the line, counted from 1, on which the import must report its
  // failure.
  struct Case {
    std::string text;
    int line;
  };
  const std::string head = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Imported]\r\n\"ok\"=\"1\"\r\n";
  const Case cases[] = {
      {"", 1},
      {"REGEDIT5\r\n", 1},
      {"Windows Registry Editor Version 5.00\r\n", 1},
      {"REGEDIT4\r\n\"early\"=\"1\"\r\n", 2},
      {"REGEDIT4\r\n[-HKEY_LOCAL_MACHINE\\X]\r\n\"after delete\"=\"1\"\r\n", 3},
      {"REGEDIT4\r\n[HKEY_NOWHERE\\Imported]\r\n", 2},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\Imported\r\n", 2},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\Imported\\\\Empty]\r\n", 2},
      {head + "\"a\"=\"unterminated\r\n", 5},
      {head + "\"a\"=\"bad \\q escape\"\r\n", 5},
      {head + "\"a\"=\"text\" trailing\r\n", 5},
      {head + "\"a\"=dword:123456789\r\n", 5},
      {head + "\"a\"=dword:12x4\r\n", 5},
      {head + "\"a\"=dword:\r\n", 5},
      {head + "\"a\"=hex:01,02\r\n", 5},
      {head + "\"a\" \"b\"\r\n", 5},
      {head + "a=\"b\"\r\n", 5},
      {head + "\r\n\r\n\"a\"=\r\n", 7},
      {head + "\"" + std::string(kMaxRegistryValueNameBytes + 1, 'n') + "\"=\"x\"\r\n", 5},
  };
  for (const auto& [text, line] : cases) {
    SCOPED_TRACE(text.substr(0, 80));
    Registry registry(kInMemory, Registry::Seeding::kNone);
    const RegImportResult result = ImportRegFile(registry, text);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.line, line);
    EXPECT_FALSE(result.message.empty());
    EXPECT_FALSE(registry.KeyExists(Hive::kCurrentUser, "Imported"));
  }
}

}  // namespace
}  // namespace quelda

// Accounts over HTTP: registration, sign-in, the refusal code, the account data the program
// reads, and the password reminder and reset link.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "server/account_store.h"
#include "server/server_fixture.h"
#include "text/credential.h"

namespace quelda::server::testing {
namespace {

// Reads the account data of a sign-in answer the way the program does.
std::map<std::int32_t, std::string> DecodeAccountData(const std::string& hex) {
  // Two hex digits make one byte. A trailing odd digit is dropped by the i + 1 bound.
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  // Reads four little-endian bytes, the byte at at+3 being the most significant. For example D7 06
  // 00 00 gives 0x06D7 = 1751.
  auto readInt = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (int b = 3; b >= 0; --b)
      value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(b)]);
    return static_cast<std::int32_t>(value);
  };
  std::map<std::int32_t, std::string> values;
  // Records start after the 4-byte record count.
  std::size_t at = 4;
  while (at + 8 <= bytes.size()) {
    const std::int32_t id = readInt(at), length = readInt(at + 4);
    at += 8;
    // A negative length or one running past the data ends decoding, keeping the records read so
    // far.
    if (length < 0 || at + static_cast<std::size_t>(length) > bytes.size()) break;
    values[id] = bytes.substr(at, static_cast<std::size_t>(length));
    at += static_cast<std::size_t>(length);
    // The end record 1488 is stored too, and nothing after it is read.
    if (id == 1488) break;
  }
  values[-1] = std::to_string(readInt(0));  // the record count
  return values;
}

using Accounts = OnEachStore<ServerFixture>;

TEST_P(Accounts, RegisterThenSignInCarriesAccountData) {
  // The answer shows the name stored without its spaces and in upper case, " ann lee " becoming
  // "ANNLEE".
  const HttpAnswer created = Register(" ann lee ", "secret7");
  ASSERT_EQ(created.status, 200);
  ASSERT_EQ(created.ProgramText().substr(0, 6), "ANNLEE");

  const HttpAnswer signedIn = Get(AccountTarget("opaccnow", "annlee", "secret7") + "&fc=99998");
  const std::string text = signedIn.ProgramText();
  // A sign-in answer is the stored name followed by the account data as hex, so decoding starts
  // after the six name characters.
  ASSERT_EQ(text.substr(0, 6), "ANNLEE");
  const auto values = DecodeAccountData(text.substr(6));
  EXPECT_TRUE(values.count(1750));  // the reminder address, empty so far
  EXPECT_EQ(values.at(1750), "");
  EXPECT_TRUE(values.count(1488));
  // The count in the data includes the end record, matching every decoded record.
  EXPECT_EQ(values.at(-1), std::to_string(values.size() - 1));
  // Record 1753 holds the link to the account's info page at the test server's address.
  EXPECT_EQ(values.at(1753), "http://127.0.0.1:8617/?info=ANNLEE");
}

// Every kind of refusal gets the same answer, "1653". The "165" name shows that a name which is
// the start of that code is refused as well.
TEST_P(Accounts, RefusesWithTheRefusalCode) {
  ASSERT_EQ(Register("ann", "secret7").ProgramText().substr(0, 3), "ANN");
  const std::string good = EncodeCredential("secret7", "ANN");
  struct Case {
    const char* what;
    std::string target;
  };
  const std::vector<Case> cases = {
      {"taken name", AccountTarget("register", "ANN", "other77")},
      {"short name", AccountTarget("register", "ab", "secret7")},
      {"name that the refusal code starts with", AccountTarget("register", "165", "secret7")},
      {"name with other characters",
       "/?register=AN%C3%A9X&id=" + EncodeCredential("secret7", "AN\xC3\xA9X")},
      {"short password", AccountTarget("register", "bob", "12345")},
      {"wrong password", AccountTarget("opaccnow", "ann", "secret8")},
      {"unknown name", AccountTarget("opaccnow", "nobody", "secret7")},
      {"credential of another name", "/?opaccnow=ANN&id=" + EncodeCredential("secret7", "BOB")},
      {"bad hexadecimal", "/?opaccnow=ANN&id=ZZZZ" + good.substr(4)},
      {"no credential", "/?opaccnow=ANN"},
      {"very long credential", "/?opaccnow=ANN&id=" + std::string(4000, 'A')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Get(c.target).ProgramText(), "1653") << c.what;
  }
}

// A name past the limit is not "taken": it has an answer of its own, on every credential route,
// while a name of the longest length still registers.
TEST_P(Accounts, ANameTooLongHasItsOwnRefusal) {
  const std::string longest(kMaximumAccountName, 'N');
  ASSERT_EQ(Register(longest, "secret7").ProgramText().substr(0, longest.size()), longest);
  const std::string tooLong = longest + "X";
  for (const char* key : {"register", "opaccnow"})
    EXPECT_EQ(Get(AccountTarget(key, tooLong, "secret7")).ProgramText(), kNameTooLongAnswer) << key;
  EXPECT_EQ(Get(AccountTarget("opaccnow", longest, "secret7")).ProgramText().substr(0, 4), "NNNN");
}

TEST_P(Accounts, PasswordIsStoredOnlyAsSlowHash) {
  ASSERT_EQ(Register("carol", "VerySecret99").ProgramText().substr(0, 5), "CAROL");
  // What the store holds: every byte of the SQLite file, or the PostgreSQL account row.
  std::string bytes;
  // For PostgreSQL only the stored name, hash and reminder fields are searched.
  if (Store() == StoreKind::kPostgres) {
    std::string error;
    const auto store = OpenAccountStore(database_, error);
    ASSERT_TRUE(store) << error;
    const auto account = store->FindAccount("CAROL");
    ASSERT_TRUE(account);
    bytes = account->name + account->passwordHash + account->reminderAddress;
  } else {
    // For SQLite the write-ahead log is read too, since recent writes may still sit only there.
    std::ifstream database(dataFolder_ / "quelda-server.sqlite3", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(database), std::istreambuf_iterator<char>());
    std::ifstream wal(dataFolder_ / "quelda-server.sqlite3-wal", std::ios::binary);
    bytes.append(std::istreambuf_iterator<char>(wal), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(bytes.find("VerySecret99"), std::string::npos);
  EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
}

TEST_P(Accounts, ReminderAddressComesBackInTheAccountData) {
  ASSERT_EQ(Register("dave", "secret7").ProgramText().substr(0, 4), "DAVE");
  // The program enciphers the address with the password as key.
  const std::string body = EncodeCredential("dave@example.com", "secret7");
  EXPECT_EQ(Upload("passhelp", "dave", "secret7", body).ProgramText(), "DAVE");
  EXPECT_EQ(Upload("passhelp", "dave", "wrong77", body).ProgramText(), "1653");
  // A body that deciphers to something other than an address is refused.
  EXPECT_NE(Upload("passhelp", "dave", "secret7", EncodeCredential("not an address", "secret7"))
                .ProgramText(),
            "DAVE");

  const std::string text = Get(AccountTarget("opaccnow", "dave", "secret7")).ProgramText();
  // The name "DAVE" has four characters, so the account data starts at offset 4.
  EXPECT_EQ(DecodeAccountData(text.substr(4)).at(1750), "dave@example.com");
}

TEST_P(Accounts, SendPasswordMailsAOneTimeLinkAndRevealsNothing) {
  ASSERT_EQ(Register("erin", "secret7").ProgramText().substr(0, 4), "ERIN");
  ASSERT_EQ(Upload("passhelp", "erin", "secret7", EncodeCredential("erin@example.com", "secret7"))
                .ProgramText(),
            "ERIN");

  // Known and unknown names get the same status and have their names echoed in upper case, so the
  // answer does not show whether an account exists.
  const HttpAnswer known = Post("/?passsend=erin&id=4711", "2384597");
  const HttpAnswer unknown = Post("/?passsend=nobody&id=4711", "2384597");
  EXPECT_EQ(known.ProgramText(), "ERIN");
  EXPECT_EQ(unknown.ProgramText(), "NOBODY");
  EXPECT_EQ(known.status, unknown.status);

  // The mail is made after the answers, so the test waits for the mail queue to empty before
  // reading the outbox.
  ASSERT_TRUE(Eventually([&] { return Stats().mailJobs == 0; }));  // made after the answers
  std::vector<std::filesystem::path> mails;
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder_ / "outbox"))
    mails.push_back(entry.path());
  // Exactly one mail exists, so the unknown name produced none.
  ASSERT_EQ(mails.size(), 1u);
  std::ifstream in(mails[0]);
  const std::string mail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(mail.find("To: erin@example.com\r\n"), std::string::npos);
  std::smatch link;
  ASSERT_TRUE(std::regex_search(mail, link, std::regex("\\?reset=([0-9a-f]+)")));
  // link.str(0) is the whole match, "?reset=" and the hex token, so the target becomes
  // "/?reset=<token>".
  const std::string target = "/" + link.str(0);

  EXPECT_EQ(Get(target).status, 200);
  EXPECT_NE(Post(target, "password=newpass1&confirm=other12").body.find("differ"),
            std::string::npos);
  EXPECT_NE(Post(target, "password=abc&confirm=abc").body.find("at least 6"), std::string::npos);
  EXPECT_EQ(Post(target, "password=newpass1&confirm=newpass1").status, 200);

  // After the reset the old password gets the refusal code, and the new one signs in.
  EXPECT_EQ(Get(AccountTarget("opaccnow", "erin", "secret7")).ProgramText(), "1653");
  EXPECT_EQ(Get(AccountTarget("opaccnow", "erin", "newpass1")).ProgramText().substr(0, 4), "ERIN");
  // The link works once.
  EXPECT_EQ(Post(target, "password=again123&confirm=again123").status, 404);
  // A token that was never issued gets 404, like one already used.
  EXPECT_EQ(Get("/?reset=0123456789abcdef").status, 404);
}

TEST_P(Accounts, AccountsSurviveARestart) {
  ASSERT_EQ(Register("frank", "secret7").ProgramText().substr(0, 5), "FRANK");
  StopServer();
  StartServer();
  EXPECT_EQ(Get(AccountTarget("opaccnow", "frank", "secret7")).ProgramText().substr(0, 5), "FRANK");
}

QUELDA_ON_EACH_STORE(Accounts);

}  // namespace
}  // namespace quelda::server::testing

/*
 * Tests reading Thunderbird's profiles.ini and the profile folders it names. Choosing the profile
 * Thunderbird starts with, and listing all profiles, work on the ini text and a root folder, so
 * those cases touch no files. FindThunderbirdProfile searches a home folder for the first
 * Thunderbird root holding a profiles.ini. ThunderbirdRunsOnProfile checks whether a live process
 * holds a write lock on the profile's .parentlock; LockHolder supplies that lock from a forked
 * child.
 */
#include "mailsetup/thunderbird_profiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "linux_mail_fixture.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;

// Relative Path= values are joined to this root; the tests that use it never touch it on disk.
const fs::path kRoot = "/home/jo/.thunderbird";

struct ChoiceCase {
  const char* name;
  const char* ini;
  const char* chosen;  // the chosen folder, "" for none
};

class ProfileChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ProfileChoice, ChoosesTheProfileThunderbirdStartsWith) {
  const auto profile = ChooseThunderbirdProfile(GetParam().ini, kRoot);
  // "No profile chosen" compares as an empty string.
  EXPECT_EQ(profile ? profile->folder.string() : std::string(), GetParam().chosen);
}

// Order of choice: an [Install...] Default= beats Default=1, which beats section order. A lone
// profile wins unmarked, and IsRelative=0 takes Path as it stands. Several profiles with no mark
// give none. An [Install] default is used even when no Profile section names that folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileChoice,
    ::testing::Values(
        // The [Install...] default wins over Default=1.
        ChoiceCase{"InstallDefault",
                   "[Install4F96D1932A9F858E]\nDefault=b.work\nLocked=1\n\n"
                   "[Profile1]\nName=default\nIsRelative=1\nPath=a.default\nDefault=1\n\n"
                   "[Profile0]\nName=work\nIsRelative=1\nPath=b.work\n\n"
                   "[General]\nStartWithLastProfile=1\nVersion=2\n",
                   "/home/jo/.thunderbird/b.work"},
        ChoiceCase{"DefaultMark",
                   "[General]\nStartWithLastProfile=1\n\n"
                   "[Profile0]\nName=a\nIsRelative=1\nPath=a.one\n\n"
                   "[Profile1]\nName=b\nIsRelative=1\nPath=b.two\nDefault=1\n",
                   "/home/jo/.thunderbird/b.two"},
        ChoiceCase{"OnlyProfile", "[Profile0]\nName=a\nIsRelative=1\nPath=x.default-esr\n",
                   "/home/jo/.thunderbird/x.default-esr"},
        ChoiceCase{"AbsolutePath", "[Profile0]\nName=a\nIsRelative=0\nPath=/srv/mail/p\n",
                   "/srv/mail/p"},
        // No folder to open: the only other profile is then the only one.
        ChoiceCase{"RelativePathMarkedAbsolute",
                   "[Profile0]\nName=a\nIsRelative=0\nPath=Profiles/a\nDefault=1\n\n"
                   "[Profile1]\nName=b\nPath=b\n",
                   "/home/jo/.thunderbird/b"},
        ChoiceCase{"InstallNamesUnlistedFolder", "[Install1]\nDefault=Profiles/z\n",
                   "/home/jo/.thunderbird/Profiles/z"},
        ChoiceCase{"SeveralWithoutDefault",
                   "[Profile0]\nName=a\nPath=a\n\n[Profile1]\nName=b\nPath=b\n", ""},
        ChoiceCase{"CrLfLines", "[Profile0]\r\nName=a\r\nIsRelative=1\r\nPath=p.default\r\n",
                   "/home/jo/.thunderbird/p.default"},
        ChoiceCase{"Empty", "", ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ThunderbirdProfiles, ListsEveryProfileInFileOrder) {
  // The section numbers play no part in the order, a section without Path= is left out, and a
  // profile without IsRelative is still joined to the root.
  const auto profiles = ReadThunderbirdProfiles(
      "[Profile1]\nName=Work\nIsRelative=1\nPath=w\n[Profile0]\nName=Home\nPath=h\n"
      "[Profile2]\nName=No path\n",
      kRoot);
  ASSERT_EQ(profiles.size(), 2u);
  EXPECT_EQ(profiles[0], (ThunderbirdProfile{"Work", kRoot / "w"}));
  EXPECT_EQ(profiles[1], (ThunderbirdProfile{"Home", kRoot / "h"}));
}

class ThunderbirdHome : public LinuxMailFixture {};

TEST_F(ThunderbirdHome, FindsTheFirstRootWithProfilesIni) {
  const fs::path home = temp_.Path() / "home";
  // No profiles.ini yet under this home, so nothing is found.
  EXPECT_FALSE(FindThunderbirdProfile(home));
  Write(home / "snap/thunderbird/common/.thunderbird/profiles.ini",
        "[Profile0]\nName=snap\nPath=s.default\n");
  EXPECT_EQ(FindThunderbirdProfile(home)->folder,
            home / "snap/thunderbird/common/.thunderbird/s.default");
  // Once ~/.thunderbird has a profiles.ini, it is preferred over the snap root found before.
  Write(home / ".thunderbird/profiles.ini", "[Profile0]\nName=deb\nPath=d.default\n");
  EXPECT_EQ(FindThunderbirdProfile(home)->name, "deb");
}

// A child process that holds a write lock on the file, as Thunderbird holds .parentlock.
class LockHolder {
 public:
  // The lock must belong to another process: a record lock held by the test's own process would
  // not show up as another's when the check looks at the file.
  explicit LockHolder(const fs::path& file) {
    int ready[2];
    // Without a pipe, pid_ stays -1 and locked_ stays false, so the test's ASSERT on locked()
    // fails.
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = open(file.c_str(), O_WRONLY | O_CREAT, 0644);
      // The zero-filled flock has l_start 0 and l_len 0, so the write lock covers the whole file.
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      const bool locked = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0;
      // The answer goes through the pipe so that the parent learns whether the child took the
      // lock.
      const char answer = locked ? 'y' : 'n';
      if (write(ready[1], &answer, 1) != 1) _exit(1);
      pause();  // until the test kills it
      _exit(0);
    }
    close(ready[1]);
    char answer = 'n';
    // Blocks until the child has answered, so locked() is known before the check runs.
    locked_ = read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
  }
  ~LockHolder() {
    if (pid_ <= 0) return;
    // The child only waits in pause, so it is killed, then reaped; its lock goes when it exits.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  bool locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  bool locked_ = false;
};

TEST_F(ThunderbirdHome, RunningMeansALiveProcessHoldsTheParentLock) {
  const fs::path profile = temp_.Path() / "p.default";
  fs::create_directories(profile);
  EXPECT_FALSE(ThunderbirdRunsOnProfile(profile));  // never started
  // After a clean quit or a crash: the "lock" link and an unlocked .parentlock stay behind.
  fs::create_symlink("127.0.1.1:+4242", profile / "lock");
  Write(profile / ".parentlock", "");
  EXPECT_FALSE(ThunderbirdRunsOnProfile(profile));
  {
    LockHolder holder(profile / ".parentlock");
    ASSERT_TRUE(holder.locked());
    EXPECT_TRUE(ThunderbirdRunsOnProfile(profile));
  }
  // The holder's destructor killed the child at the end of the block, which released the lock.
  EXPECT_FALSE(ThunderbirdRunsOnProfile(profile));  // the process has gone: so has its lock
}

}  // namespace
}  // namespace quelda

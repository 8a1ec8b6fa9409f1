/*
 * Makes the throw-away PostgreSQL cluster for the tests. At environment set-up it checks whether
 * any selected test needs the cluster and finds the newest installed server. It then copies an
 * initialised data folder from a shared template, which is built once under a file lock, and
 * starts pg_ctl on a free loopback port. Every server command goes through RunAsOwner, which
 * switches to the postgres user when running as root. NewDatabase gives each caller a fresh
 * schema, and TearDown stops the server and deletes the folder of this process.
 */
#include "server/postgres_cluster.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace quelda::server::testing {
namespace {

// The system user that runs the cluster under root, and also the superuser name given to initdb.
constexpr const char* kOwner = "postgres";

// Tests that need the cluster have "Postgres" in their name (see OnEachStore).

// The newest installed server's programs, empty when PostgreSQL is not installed.
std::filesystem::path FindBinaries() {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  // A missing /usr/lib/postgresql sets the error code instead of throwing, so the list stays empty
  // and the result is an empty path.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
    if (std::filesystem::exists(entry.path() / "bin" / "pg_ctl")) found.push_back(entry.path());
  }
  if (found.empty()) return {};
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    // The version folders are compared by their leading number, so "16" sorts after "9.6"; as
    // plain strings "9.6" would sort last.
    return std::atoi(a.filename().c_str()) < std::atoi(b.filename().c_str());
  });
  return found.back() / "bin";
}

std::uint16_t FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  std::uint16_t port = 0;
  // Binding to port 0 lets the kernel choose a free port, and getsockname reads it back. The
  // socket is then closed so PostgreSQL can bind the port, and 0 is returned if either call fails.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

bool AnySelectedTestNeedsIt() {
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  for (int suite = 0; suite < unit.total_test_suite_count(); ++suite) {
    const ::testing::TestSuite& tests = *unit.GetTestSuite(suite);
    for (int i = 0; i < tests.total_test_count(); ++i) {
      const ::testing::TestInfo& test = *tests.GetTestInfo(i);
      const std::string name = std::string(test.test_suite_name()) + "." + test.name();
      // Only tests that the current filter will run, and whose suite-and-test name contains
      // "Postgres", count. A run of other tests therefore never starts the cluster.
      if (test.should_run() && name.find("Postgres") != std::string::npos) return true;
    }
  }
  return false;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

PostgresCluster& PostgresCluster::Instance() {
  // The function-local static is initialised once, on the first call. GoogleTest then holds the
  // object, and this code never deletes it.
  static PostgresCluster* cluster = [] {
    auto* made = new PostgresCluster;
    ::testing::AddGlobalTestEnvironment(made);  // owned by GoogleTest from here
    return made;
  }();
  return *cluster;
}

// Registered before main runs, so the environment is set up with the others.
const bool kRegistered = (PostgresCluster::Instance(), true);

bool PostgresCluster::RunAsOwner(const std::string& command) const {
  // As root the command is wrapped in runuser. Its output is discarded, and only an exit status of
  // 0 counts as success.
  const std::string line =
      (::getuid() == 0 ? std::string("runuser -u ") + kOwner + " -- " : std::string()) + command +
      " >/dev/null 2>&1";
  return std::system(line.c_str()) == 0;
}

bool PostgresCluster::Prepare() {
  binaries_ = FindBinaries();
  if (binaries_.empty()) {
    problem_ =
        "PostgreSQL is not installed (Debian package postgresql; scripts/setup.sh installs it)";
    return false;
  }
  // This is set before the later steps that can fail, so a cluster that was installed but could
  // not be made fails tests instead of skipping them.
  installed_ = true;
  const passwd* owner = ::getuid() == 0 ? ::getpwnam(kOwner) : nullptr;
  if (::getuid() == 0 && owner == nullptr) {
    problem_ = "running as root and there is no postgres user to run PostgreSQL as";
    return false;
  }
  const auto temporary = std::filesystem::temp_directory_path();
  // The version folder name and the user id go into the template's name, so each server version
  // and user keeps a template of its own.
  const std::string suffix =
      binaries_.parent_path().filename().string() + "-" + std::to_string(::getuid());
  const auto templateFolder = temporary / ("quelda-pg-template-" + suffix);
  // Written beside the template once initdb succeeded: a template without it was left half-made
  // (initdb killed or failed) and is made again.
  const auto templateComplete = temporary / ("quelda-pg-template-" + suffix + ".complete");
  folder_ = temporary / ("quelda-pg-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  if (owner && ::chown(folder_.c_str(), owner->pw_uid, owner->pw_gid) != 0) {
    problem_ = "could not hand " + folder_.string() + " to the postgres user";
    return false;
  }
  // One process initialises the template; the others wait for it and copy it.
  const int lock = ::open((temporary / ("quelda-pg-template-" + suffix + ".lock")).c_str(),
                          O_CREAT | O_RDWR, 0600);
  ::flock(lock, LOCK_EX);
  // A template is rebuilt when its completion marker or its PG_VERSION file is missing. Anything
  // left there is removed first.
  if (!std::filesystem::exists(templateComplete) ||
      !std::filesystem::exists(templateFolder / "PG_VERSION")) {
    std::filesystem::remove(templateComplete);
    std::filesystem::remove_all(templateFolder);
    std::filesystem::create_directories(templateFolder);
    if (owner) (void)::chown(templateFolder.c_str(), owner->pw_uid, owner->pw_gid);
    // Trust authentication, a superuser named postgres and UTF-8. With --no-sync, initdb does not
    // wait for the files to reach disk.
    if (!RunAsOwner(Quoted(binaries_ / "initdb") + " -D " + Quoted(templateFolder) +
                    " -A trust -U postgres -E UTF8 --no-sync")) {
      std::filesystem::remove_all(templateFolder);
      ::close(lock);
      problem_ = "initdb failed";
      return false;
    }
    // The marker is written only after initdb succeeded, and still under the lock.
    std::ofstream(templateComplete) << "initdb done\n";
  }
  // The copy also happens under the lock, so no process copies a template that another process is
  // still building. With -a the owner and permissions are kept.
  const bool copied =
      RunAsOwner("cp -a " + Quoted(templateFolder) + " " + Quoted(folder_ / "data"));
  ::close(lock);
  if (!copied) problem_ = "could not copy the initialised cluster";
  return copied;
}

void PostgresCluster::SetUp() {
  if (!AnySelectedTestNeedsIt()) return;
  if (!Prepare()) return;
  // port_ stays non-zero only when the start succeeds, and Running() reads it.
  port_ = FreeLoopbackPort();
  if (!Start()) {
    problem_ = "the PostgreSQL cluster did not start (see " + (folder_ / "log").string() + ")";
    port_ = 0;
  }
}

void PostgresCluster::SkipOrFailWithoutCluster() const {
  const char* required = std::getenv("QUELDA_REQUIRE_POSTGRES");
  // Skipping is allowed only when PostgreSQL is not installed and QUELDA_REQUIRE_POSTGRES is not
  // exactly "1".
  const bool mustRun = installed_ || (required != nullptr && std::string(required) == "1");
  // GTEST_SKIP returns from this function, so FAIL is reached only when mustRun holds.
  if (!mustRun) GTEST_SKIP() << "no PostgreSQL for this test: " << problem_;
  FAIL() << "no PostgreSQL cluster for this test: " << problem_;
}

bool PostgresCluster::Start() {
  // Loopback only, no socket file outside the folder, and no flushing to disk: it is thrown away
  // (commits still reach the operating system, so stopping the server loses none).
  const std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) +
                              " -c unix_socket_directories=" + folder_.string() +
                              " -c fsync=off -c full_page_writes=off" + " -c max_connections=200";
  return RunAsOwner(Quoted(binaries_ / "pg_ctl") + " -D " + Quoted(folder_ / "data") + " -o '" +
                    options + "' -l " + Quoted(folder_ / "log") + " -w -t 30 start");
}

bool PostgresCluster::Stop() {
  // Immediate mode stops the server without waiting for its clients, and -w waits until it is
  // down.
  return RunAsOwner(Quoted(binaries_ / "pg_ctl") + " -D " + Quoted(folder_ / "data") +
                    " -m immediate -w stop");
}

void PostgresCluster::TearDown() {
  // folder_ is empty when SetUp returned before Prepare made it, so there is nothing to stop or
  // delete.
  if (folder_.empty()) return;
  if (port_ != 0) Stop();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string PostgresCluster::AdminAddress() const {
  return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/postgres";
}

std::string PostgresCluster::NewDatabase() {
  // The schema names count up within this process: test1, test2 and so on. On failure an empty
  // string is returned.
  const std::string schema = "test" + std::to_string(++schemas_);
  PGconn* connection = PQconnectdb(AdminAddress().c_str());
  PGresult* result = PQexec(connection, ("CREATE SCHEMA " + schema).c_str());
  const bool made = PQresultStatus(result) == PGRES_COMMAND_OK;
  PQclear(result);
  PQfinish(connection);
  if (!made) return {};
  // %3D is an encoded "=", so the first address becomes
  // ".../postgres?options=-csearch_path%3Dtest1" and each connection starts in its own schema.
  return AdminAddress() + "?options=-csearch_path%3D" + schema;
}

}  // namespace quelda::server::testing

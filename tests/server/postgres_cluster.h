#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace quelda::server::testing {

// A throw-away PostgreSQL cluster from the system's postgresql package, started once per test
// executable on a free loopback port in a temporary folder, and only when a test that needs it is
// about to run. PostgreSQL refuses to run as root: as root the cluster runs as the postgres system
// user. The data folder is copied from one initialised template kept beside it in the temporary
// folder (initdb takes seconds; CTest starts every test in an executable of its own).
//
// A test without a cluster is skipped only when PostgreSQL is not installed, and fails when it is
// installed but the cluster could not be made or started. QUELDA_REQUIRE_POSTGRES=1 makes a
// missing installation fail too (continuous integration installs it).
class PostgresCluster : public ::testing::Environment {
 public:
  static PostgresCluster& Instance();

  void SetUp() override;
  void TearDown() override;

  bool Running() const { return port_ != 0; }
  // Why there is no cluster, for the message.
  const std::string& Problem() const { return problem_; }
  // For a test that needs the cluster and finds none: skips it when PostgreSQL is not installed
  // (and not required), fails it otherwise. The caller returns right after.
  void SkipOrFailWithoutCluster() const;
  // An empty schema of its own for one test, as a store address.
  std::string NewDatabase();
  // Connection address of the cluster's default database.
  std::string AdminAddress() const;
  // Stops and starts the cluster on the same port (a database that goes away and comes back).
  bool Stop();
  bool Start();

 private:
  bool Prepare();
  bool RunAsOwner(const std::string& command) const;

  std::filesystem::path binaries_;
  std::filesystem::path folder_;
  std::uint16_t port_ = 0;
  int schemas_ = 0;
  std::string problem_;
  bool installed_ = false;
};

}  // namespace quelda::server::testing

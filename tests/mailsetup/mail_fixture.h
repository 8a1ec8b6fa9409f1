#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "mailsetup/program_files.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/temp_folder.h"

namespace quelda {

// A sandbox: the program's C tree and registry store under a fresh temporary folder.
class MailFixture : public ::testing::Test {
 protected:
  RegistryKey Key(const std::string& path, Hive hive = Hive::kCurrentUser) {
    return registry_.CreateKey(hive, path);
  }
  std::string ReadString(const std::string& key, const std::string& name,
                         Hive hive = Hive::kCurrentUser) {
    return registry_.OpenKey(hive, key).ReadString(name).value_or("<missing>");
  }
  std::int32_t ReadInteger(const std::string& key, const std::string& name) {
    return registry_.OpenKey(Hive::kCurrentUser, key).ReadInteger(name).value_or(-999);
  }
  // Writes a file named the way the program names it ("c:\x\y.html").
  void WriteFile(const std::string& program_path, const std::string& text) {
    const std::filesystem::path host = ProgramHostPath(program_path);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << text;
  }
  std::string FileText(const std::string& program_path) {
    return ReadProgramFile(program_path).value_or("<missing>");
  }

  TempFolder temp_;
  ScopedEnv root_{"QUELDA_ROOT", temp_.Path().c_str()};
  Registry registry_{temp_.Path() / "registry.sqlite3"};
};

}  // namespace quelda

/*
 * Gives each test a temporary folder that QUELDA_ROOT names, the program's built-in texts in
 * texts_, and helpers that write and read whole files byte for byte.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/temp_folder.h"
#include "text/lang.h"

namespace quelda {

// A sandbox home folder with the program's texts, for the Thunderbird and Evolution set-ups.
class LinuxMailFixture : public ::testing::Test {
 protected:
  // Texts are loaded before any test body runs, so Text(id) can be compared with set-up messages.
  LinuxMailFixture() { texts_.LoadBuiltInTexts(); }

  // Creates missing parent folders first, so a deep path such as a profile's prefs file takes one
  // call.
  static void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as "<missing>", so tests can check absence with
    // EXPECT_EQ.
    if (!in) return "<missing>";
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::string Text(int id) const { return texts_.LookupText(id); }

  TempFolder temp_;
  // Declared after temp_ because members are built in declaration order, so the folder exists when
  // the variable is set.
  ScopedEnv root_{"QUELDA_ROOT", temp_.Path().c_str()};
  TextTable texts_;
};

}  // namespace quelda

#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// Where the tests, fuzz replays and benchmarks find the public files kept beside the repository:
// the corpora (QUELDA_CORPORA, default ../shared/corpora) and the benchmark pictures
// (QUELDA_BENCH_INPUTS, default ../shared/bench). A relative setting is taken from the source
// tree, so it does not matter which folder a test runs in. A clone on its own has neither: the
// tests that need them skip and say which variable to set.
//
// Needs QUELDA_SOURCE_DIR, the source tree, as a compile definition.
namespace quelda::test {

namespace shared_inputs_detail {

inline std::filesystem::path Resolve(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  std::filesystem::path path = value != nullptr && *value != '\0' ? value : fallback;
  if (path.is_relative()) path = std::filesystem::path(QUELDA_SOURCE_DIR) / path;
  return path.lexically_normal();
}

inline std::optional<std::filesystem::path> IfFolder(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return path;
  return std::nullopt;
}

}  // namespace shared_inputs_detail

inline std::filesystem::path CorporaSetting() {
  return shared_inputs_detail::Resolve("QUELDA_CORPORA", "../shared/corpora");
}

// The corpora folder, or nothing when it is absent.
inline std::optional<std::filesystem::path> CorporaDir() {
  return shared_inputs_detail::IfFolder(CorporaSetting());
}

inline std::string CorporaNotFound() {
  return "public corpora not found: set QUELDA_CORPORA (looked in " + CorporaSetting().string() +
         ")";
}

inline std::filesystem::path BenchInputsSetting() {
  return shared_inputs_detail::Resolve("QUELDA_BENCH_INPUTS", "../shared/bench");
}

// The benchmark pictures' folder, or nothing when it is absent.
inline std::optional<std::filesystem::path> BenchInputsDir() {
  return shared_inputs_detail::IfFolder(BenchInputsSetting());
}

inline std::string BenchInputsNotFound() {
  return "benchmark pictures not found: set QUELDA_BENCH_INPUTS (looked in " +
         BenchInputsSetting().string() + ")";
}

}  // namespace quelda::test

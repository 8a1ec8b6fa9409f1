// Runs a fuzz target's entry point over files and folders named on the command line, so that the
// seed corpora double as a regression test in builds without libFuzzer. An argument written
// "corpora:NAME" is the folder NAME of the public corpora (see tests/support/corpora.h); when the
// corpora are absent those folders are left out with a message, and a run left with nothing to
// replay exits with kSkipped, which CTest reports as a skipped test.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "support/corpora.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr int kSkipped = 77;
constexpr std::string_view kCorporaPrefix = "corpora:";

int ReplayFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<std::filesystem::path> corpora = quelda::test::CorporaDir();
  int count = 0;
  bool left_out = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view text(argv[i]);
    std::filesystem::path arg(text);
    if (text.starts_with(kCorporaPrefix)) {
      if (!corpora) {
        left_out = true;
        continue;
      }
      arg = *corpora / text.substr(kCorporaPrefix.size());
    }
    if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
        if (entry.is_regular_file()) count += ReplayFile(entry.path());
    } else if (std::filesystem::is_regular_file(arg)) {
      count += ReplayFile(arg);
    } else {
      std::fprintf(stderr, "no such file or folder: %s\n", arg.c_str());
      return 2;
    }
  }
  if (left_out) std::printf("%s\n", quelda::test::CorporaNotFound().c_str());
  std::printf("replayed %d inputs\n", count);
  if (count == 0 && left_out) return kSkipped;
  return count > 0 ? 0 : 2;
}

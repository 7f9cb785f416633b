#pragma once
// Whole files as bytes, for the suites that prepare or check what lies on disk.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace QelTestFiles {
// Empty when the file cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
}  // namespace QelTestFiles

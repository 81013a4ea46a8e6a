/*
 * Reads and writes whole files in binary mode, so no line-end translation alters the bytes;
 * crlf_lines splits on CR LF.
 */
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fixture {

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> crlf_lines(const std::string& path) {
  const std::string text = read_bytes(path);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(text.substr(start, at - start));
  // start reaches the end only when the last line ended in CR LF; any text after the last CR LF is
  // dropped.
  EXPECT_EQ(start, text.size()) << "every line of " << path << " ends with CR LF";
  return lines;
}

}  // namespace fixture

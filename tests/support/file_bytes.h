// Whole files as bytes, for tests that write fixtures or check what the game wrote.
#pragma once

#include <string>
#include <vector>

namespace fixture {

// The file's bytes; empty when it cannot be read.
std::string read_bytes(const std::string& path);
// Replaces the file with exactly these bytes.
void write_bytes(const std::string& path, const std::string& bytes);
// The file's lines, each of which must end with CR LF (the test fails where one does not).
std::vector<std::string> crlf_lines(const std::string& path);

}  // namespace fixture

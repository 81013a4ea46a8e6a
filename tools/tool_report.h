// How the tools say what went wrong: one line on standard error, "tool: what".
#pragma once

#include <cstdio>
#include <string>

namespace tools {

inline void report_failure(const char* tool, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", tool, what.c_str());
}

}  // namespace tools

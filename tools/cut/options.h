// The cutter's command line.
#pragma once

#include <string>

#include "cutter/cutter.h"

namespace cut {

// False with a reason when the command line is not a valid request.
bool parse_options(int argc, const char* const* argv, CutOptions& options, std::string& error);
std::string usage_text();

}  // namespace cut

// The cutter's command line.
#pragma once

#include <string>

#include "cutter/cutter.h"

namespace cut {

// About as many pieces as a cut without a count makes.
constexpr int kDefaultPieces = 96;

// False with a reason when the command line is not a valid request.
bool parse_options(int argc, const char* const* argv, CutOptions& options, std::string& error);
std::string usage_text();

}  // namespace cut

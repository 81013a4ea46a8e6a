// The kit's one line on standard error when the platform fails it.
#include <cstdio>

#include "kit/internal.h"

namespace kit {

void Log(const std::string& text) { std::fprintf(stderr, "kovrune: %s\n", text.c_str()); }

}  // namespace kit

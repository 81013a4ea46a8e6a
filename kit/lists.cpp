// Sorting lists of names.
#include <algorithm>

#include "kit/kit.h"

namespace kit {

namespace {

// Byte by byte as unsigned character codes; a name that begins a longer one comes first.
bool before(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

}  // namespace

void SortList(std::vector<std::string>& list) { std::sort(list.begin(), list.end(), before); }

}  // namespace kit

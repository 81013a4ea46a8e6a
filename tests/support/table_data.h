// The data folder the tests read: the one the build made, named by KOVRUNE_TEST_DATA.
#pragma once

#include <string>

namespace fixture {

// The build's data folder, with its trailing "/" (CMake may drop it from the path it passes).
inline std::string data_folder() {
  std::string d = KOVRUNE_TEST_DATA;
  return d.empty() || d.back() == '/' ? d : d + "/";
}

}  // namespace fixture

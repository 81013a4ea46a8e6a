// The data folder the tests read: the one the build made, named by KOVRUNE_TEST_DATA.
#pragma once

#include <filesystem>
#include <string>

namespace fixture {

// The build's data folder, with its trailing "/" (CMake may drop it from the path it passes).
inline std::string data_folder() {
  std::string d = KOVRUNE_TEST_DATA;
  return d.empty() || d.back() == '/' ? d : d + "/";
}

// Makes root (ending with "/") a data folder whose puzzles are its own: everything of the build's
// data folder but its "jigsaws/" is linked into it, so the pictures, fonts and sounds load as
// ever while the library is root's "jigsaws/".
inline void link_data_beside(const std::string& root) {
  namespace fs = std::filesystem;
  std::error_code none;
  for (const auto& entry : fs::directory_iterator(data_folder(), none)) {
    const fs::path name = entry.path().filename();
    if (name != "jigsaws") fs::create_symlink(entry.path(), root + name.string(), none);
  }
}

}  // namespace fixture

// Where puzzles live, and the names of the puzzles a player cuts.
#include "cutter/puzzle_places.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "kit/kit.h"

namespace cut {

namespace fs = std::filesystem;

namespace {

// Cap on the length of a safe name; it applies before the trimming of underscores, so a name cut
// in the middle of a run can end up shorter still.
constexpr size_t kMaxTail = 40;

// The folder of the running program, ending in "/".
std::string program_folder() {
  std::string dir = kit::ExtractDir(kit::AppFile());
  // An empty result stays empty rather than becoming "/", so the places below then resolve
  // relative to the working folder.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_name_char(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || c == '_'; }

// The four-digit number a name begins with, -1 when it begins otherwise.
int leading_number(const std::string& name) {
  if (name.size() < 4) return -1;
  for (int i = 0; i < 4; i++) {
    if (!is_digit(name[i])) return -1;
  }
  // Only the first four characters are read, so "0012sea" gives 12 and "0012" itself also counts.
  return std::atoi(name.substr(0, 4).c_str());
}

}  // namespace

std::vector<std::string> data_folder_places() {
  std::vector<std::string> places;
  for (const char* place : {"data/", "../share/kovrune/data/", "../share/games/kovrune/"})
    places.push_back(fs::path(program_folder() + place).lexically_normal().string());
  return places;
}

std::string find_data_folder() {
  for (const std::string& place : data_folder_places())
    if (kit::FileType(place) == kit::FILETYPE_DIR) return place;
  return "";
}

std::string own_library() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const std::string home = kit::HomeFolder();
    if (home.empty()) return "";
    base = home + "/.local/share";
  }
  // base is never empty here: it is either an absolute path or a non-empty home folder.
  if (base.back() != '/') base += '/';
  return base + "kovrune/jigsaws/";
}

std::string safe_name(const std::string& picture_path) {
  // With no "/" in the path, find_last_of gives npos and npos + 1 wraps to 0, so the whole string
  // is the file name.
  std::string file = picture_path.substr(picture_path.find_last_of('/') + 1);
  const size_t dot = file.rfind('.');
  // A leading dot is kept (dot > 0), so ".hidden" is not emptied before filtering.
  if (dot != std::string::npos && dot > 0) file.resize(dot);
  std::string tail;
  for (char c : file) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    // For example, "My Photo!.JPG" becomes "my_photo_" here, and the trailing "_" is dropped
    // below, giving "my_photo".
    if (is_name_char(c)) {
      tail += c;
    } else if (!tail.empty() && tail.back() != '_') {
      tail += '_';
    }
  }
  if (tail.size() > kMaxTail) tail.resize(kMaxTail);
  while (!tail.empty() && tail.back() == '_') tail.pop_back();
  while (!tail.empty() && tail.front() == '_') tail.erase(0, 1);
  return tail.empty() ? "picture" : tail;
}

std::string fresh_puzzle_name(const std::string& tail, const std::vector<std::string>& folders) {
  std::set<int> taken;
  for (const std::string& folder : folders) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      // Names that do not begin with four digits insert -1, which the search from 1 never meets.
      taken.insert(leading_number(it->path().filename().string()));
    }
  }
  for (int n = 1; n <= 9999; n++) {
    if (taken.count(n) != 0) continue;
    char number[8];
    std::snprintf(number, sizeof number, "%04d", n);
    // With 0001 and 0002 taken and tail "sea", this returns "0003sea".
    return number + tail;
  }
  return "";
}

std::string new_puzzle_name(const std::string& library, const std::string& picture,
                            const std::vector<std::string>& others, std::string& error) {
  if (library.empty()) {
    error = "there is no folder for your own puzzles (no home folder)";
    return "";
  }
  if (!make_folder(library, error)) return "";
  std::vector<std::string> folders = others;
  folders.push_back(library);
  const std::string name = fresh_puzzle_name(safe_name(picture), folders);
  if (name.empty()) error = "every puzzle number in " + library + " is taken";
  return name;
}

bool make_folder(const std::string& path, std::string& error) {
  std::error_code ec;
  fs::path level;
  int failure = 0;  // the errno of the level that could not be made
  for (const fs::path& part : fs::path(path)) {
    level /= part;
    if (part.empty() || fs::exists(level, ec)) continue;
    if (mkdir(level.c_str(), 0700) == 0) continue;
    failure = errno;
    // A level that exists as a directory after a failed mkdir was made concurrently, so its errno
    // is forgotten.
    if (!fs::is_directory(level, ec)) break;  // another program made it meanwhile: go on
    failure = 0;
  }
  // The final check alone decides; when no mkdir failed but the path is still no folder (a level
  // is a plain file), ENOTDIR is reported.
  if (fs::is_directory(path, ec)) return true;
  error = "cannot make the folder " + path + " (" + std::strerror(failure != 0 ? failure : ENOTDIR) + ")";
  return false;
}

}  // namespace cut

// Folders and files: listing, creating, deleting, copying and permission bits.
//
// Deleting and copying never follow a symbolic link found inside a folder: a link is removed or
// copied as the link itself, so nothing outside the folder is ever touched.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_test.h"
#include "kit/whole_file.h"

namespace kit {

namespace fs = std::filesystem;

// A listing read one entry at a time, so that a folder of any size costs no more memory than
// the names its reader keeps.
struct DirData {
  DIR* listing = nullptr;
  ~DirData() {
    if (listing) closedir(listing);
  }
};

namespace {

// The name a folder that DeleteDirWhole removes has until it is gone, followed by the process
// number and a serial number.
constexpr char kDeletingPrefix[] = ".deleting.";

// Whether the name is one DeleteDirWhole gives: the prefix, then two numbers with a dot between.
bool deleting_name(const std::string& name) {
  const size_t start = sizeof kDeletingPrefix - 1;
  if (name.compare(0, start, kDeletingPrefix) != 0) return false;
  const std::string numbers = name.substr(start);
  const size_t dot = numbers.find('.');
  const auto digits = [](const std::string& text) {
    return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
  };
  return dot != std::string::npos && digits(numbers.substr(0, dot)) && digits(numbers.substr(dot + 1));
}

// The names in a folder, without "." and "..", or nothing when it cannot be listed.
std::optional<std::vector<std::string>> list_folder(const std::string& path) {
  DIR* listing = opendir(path.c_str());
  if (!listing) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(listing);
  return names;
}

// "a/b/" names the same entry as "a/b", but would make lstat follow a link at "a/b".
std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool nothing_at(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

bool is_real_folder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(fs::symlink_status(path, error));
}

// Removes everything inside the folder open as `folder`, and closes it. Entries are reached
// relative to the open folder and links are never opened, so a link cannot lead the walk
// elsewhere even if the tree changes meanwhile.
void empty_folder(int folder) {
  DIR* listing = fdopendir(folder);
  if (!listing) {
    close(folder);
    return;
  }
  const int at = dirfd(listing);
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    if (fstatat(at, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      const int inner = openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (inner >= 0) empty_folder(inner);
      if (internal::MayChangeDisk()) unlinkat(at, name.c_str(), AT_REMOVEDIR);
    } else if (internal::MayChangeDisk()) {
      unlinkat(at, name.c_str(), 0);
    }
  }
  closedir(listing);
}

// Makes room at `to` for a copy of something that is not a folder: a file or link already
// there is removed first, so that copying never writes through a link.
void clear_for_copy(const fs::path& to) {
  std::error_code error;
  if (fs::exists(fs::symlink_status(to, error)) && !is_real_folder(to)) fs::remove(to, error);
}

bool copy_entry(const fs::path& from, const fs::path& to);

bool copy_folder_contents(const fs::path& from, const fs::path& to) {
  const auto names = list_folder(from.string());
  if (!names) return false;
  bool ok = true;
  for (const std::string& name : *names) ok = copy_entry(from / name, to / name) && ok;
  return ok;
}

bool copy_entry(const fs::path& from, const fs::path& to) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(from, error);
  if (error) return false;
  if (fs::is_directory(status)) {
    if (!is_real_folder(to)) {
      clear_for_copy(to);
      if (!fs::create_directory(to, error)) return false;
    }
    return copy_folder_contents(from, to);
  }
  clear_for_copy(to);
  if (fs::is_symlink(status)) {
    fs::copy_symlink(from, to, error);
  } else if (fs::is_regular_file(status)) {
    fs::copy_file(from, to, error);
  } else {
    return false;
  }
  return !error;
}

// The home folder a test put in place of the password database's.
std::optional<std::string> gpassword_home;

// The home folder of the user running the program, from the password database; "" when it has
// no entry for the user or names none.
std::string password_home() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
  passwd entry;
  passwd* found = nullptr;
  int failed = 0;
  while ((failed = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < (1u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  if (failed != 0 || found == nullptr || found->pw_dir == nullptr) return "";
  return found->pw_dir;
}

// True when `inner` is `outer` or lies somewhere inside it.
bool within(const fs::path& inner, const fs::path& outer) {
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

}  // namespace

Dir ReadDir(const std::string& path) {
  DIR* listing = opendir(path.c_str());
  if (!listing) return nullptr;
  auto dir = std::make_shared<DirData>();
  dir->listing = listing;
  return dir;
}

std::string NextFile(Dir& dir) {
  if (!dir || !dir->listing) return "";
  const dirent* entry = readdir(dir->listing);
  return entry ? entry->d_name : "";
}

void CloseDir(Dir& dir) {
  if (!dir || !dir->listing) return;
  closedir(dir->listing);
  dir->listing = nullptr;
}

int FileType(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return FILETYPE_NONE;
  return S_ISDIR(info.st_mode) ? FILETYPE_DIR : FILETYPE_FILE;
}

bool CreateDir(const std::string& path, bool recurse) {
  if (path.empty()) return false;
  if (recurse) {
    std::error_code error;
    fs::create_directories(path, error);
  } else {
    mkdir(path.c_str(), 0777);
  }
  return FileType(path) == FILETYPE_DIR;
}

bool DeleteDir(const std::string& path, bool recurse) {
  const std::string folder = without_trailing_slashes(path);
  if (folder.empty()) return false;
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0) return errno == ENOENT;
  if (S_ISLNK(info.st_mode)) {
    if (internal::MayChangeDisk()) unlink(folder.c_str());
  } else if (!S_ISDIR(info.st_mode)) {
    return false;
  } else {
    if (recurse) {
      const int open_folder = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (open_folder >= 0) empty_folder(open_folder);
    }
    if (internal::MayChangeDisk()) rmdir(folder.c_str());
  }
  return nothing_at(folder);
}

bool DeleteFile(const std::string& path) {
  if (internal::MayChangeDisk()) unlink(path.c_str());
  return nothing_at(path);
}

bool DeleteDirWhole(const std::string& path) {
  static std::atomic<unsigned> serial{0};
  const std::string folder = without_trailing_slashes(path);
  struct stat info;
  if (folder.empty() || lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return DeleteDir(folder, true);
  const size_t slash = folder.rfind('/');
  const std::string parent = slash == std::string::npos ? "" : folder.substr(0, slash + 1);
  std::string hidden;
  bool renamed = false;
  for (int attempt = 0; attempt < 100 && !renamed; ++attempt) {
    hidden = parent + kDeletingPrefix + std::to_string(getpid()) + "." + std::to_string(++serial);
    if (!internal::MayChangeDisk()) return false;
    if (renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, hidden.c_str(), RENAME_NOREPLACE) == 0) {
      renamed = true;
    } else if (errno != EEXIST) {
      if (errno != EINVAL && errno != ENOSYS) return false;
      renamed = nothing_at(hidden) && std::rename(folder.c_str(), hidden.c_str()) == 0;  // a file system without it
      if (!renamed) return false;
    }
  }
  if (!renamed) return false;
  internal::SyncFolderOf(folder);
  DeleteDir(hidden, true);
  return nothing_at(folder);
}

void FinishDeletions(const std::string& folder) {
  const auto names = list_folder(folder);
  if (!names) return;
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (const std::string& name : *names) {
    if (deleting_name(name) && is_real_folder(prefix + name)) DeleteDir(prefix + name, true);
  }
}

bool CopyDir(const std::string& src, const std::string& dst) {
  std::error_code error;
  const fs::path from = fs::canonical(src, error);
  if (error || !fs::is_directory(from)) return false;
  if (!is_real_folder(dst) && !CreateDir(dst)) return false;
  const fs::path to = fs::canonical(dst, error);
  // A copy into the folder itself, or into a folder inside it, would never end.
  if (error || within(to, from)) return false;
  return copy_folder_contents(from, to);
}

bool SetFileMode(const std::string& path, int mode) { return chmod(path.c_str(), static_cast<mode_t>(mode)) == 0; }

int FileMode(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return -1;
  return static_cast<int>(info.st_mode & 07777);
}

int64_t FileTime(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_mtime);
}

int64_t FileSize(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

bool FileWritable(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) != 0 && access(path.c_str(), W_OK) == 0;
}

std::string StripDir(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractDir(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string AppFile() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? "" : exe.string();
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  return gpassword_home ? *gpassword_home : password_home();
}

void SetPasswordHomeForTest(const std::string* home) {
  gpassword_home = home ? std::make_optional(*home) : std::nullopt;
}

}  // namespace kit

// Reading only plain files; writing a file whole or not at all: a temporary file beside it,
// checked, flushed and renamed.
#include "kit/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_test.h"

namespace kit {

namespace {

bool gsync_to_disk = true;
// How many more changes the disk may see before a test's simulated kill; negative: no kill.
std::atomic<int> gchanges_left{-1};

mode_t mode_for(int access) { return access == OWN_FILE ? 0600 : 0666; }

// The player's own files reach the disk before they replace the old ones; so does the folder
// entry that the rename changed.
bool sync_file(int fd, int access) { return access != OWN_FILE || !gsync_to_disk || fsync(fd) == 0; }

// Only a file (or a link, which the new file replaces) may be replaced: never a folder, and never
// a device such as /dev/null, whose node a rename would otherwise take away.
bool replaceable(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return errno == ENOENT;
  if (S_ISREG(info.st_mode)) return true;
  return S_ISLNK(info.st_mode) && !(stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
}

// The number the name holds between its last dot and end, when it is all digits; 0 otherwise.
long trailing_number(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot + 1 == name.size() || dot + 11 < name.size()) return 0;
  for (size_t i = dot + 1; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return 0;
  return std::atol(name.c_str() + dot + 1);
}

// The process that is writing the temporary file of this name (".PID.SERIAL.part", or
// "NAME.PID.SERIAL.part" as earlier versions named them), 0 when the name is not one of a
// temporary file.
long writer_of(std::string name) {
  const std::string ending = ".part";
  if (name.size() <= ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0) return 0;
  name.resize(name.size() - ending.size());
  if (trailing_number(name) == 0) return 0;  // the serial
  name.resize(name.rfind('.'));
  return trailing_number(name);
}

bool running(long pid) { return kill(pid_t(pid), 0) == 0 || errno == EPERM; }

bool place(const internal::HeldFile& file) {
  if (!internal::MayChangeDisk() || std::rename(file.temporary.c_str(), file.path.c_str()) != 0) return false;
  if (file.access == OWN_FILE) internal::SyncFolderOf(file.path);
  return true;
}

void remove_temporary(const std::string& temporary) {
  if (internal::MayChangeDisk()) unlink(temporary.c_str());
}

}  // namespace

void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (const dirent* entry = readdir(dir)) {
    const long pid = writer_of(entry->d_name);
    struct stat info;
    const std::string path = prefix + entry->d_name;
    if (pid > 0 && !running(pid) && lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
  }
  closedir(dir);
}

void SetSyncForTest(bool on) { gsync_to_disk = on; }

void KillAfterDiskChangesForTest(int changes) { gchanges_left = changes < 0 ? -1 : changes; }

FILE* OpenPlainFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  FILE* file = nullptr;
  // Once open, reading waits as usual (F_SETFL 0 takes O_NONBLOCK off).
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && fcntl(fd, F_SETFL, 0) == 0) file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}

namespace internal {

std::vector<HeldFile>*& HeldFiles() {
  thread_local std::vector<HeldFile>* held = nullptr;
  return held;
}

bool MayChangeDisk() {
  int left = gchanges_left.load();
  while (left >= 0) {
    if (left == 0) return false;
    if (gchanges_left.compare_exchange_weak(left, left - 1)) return true;
  }
  return true;
}

bool SyncToDisk() { return gsync_to_disk; }

void SyncFolderOf(const std::string& path) {
  if (!gsync_to_disk) return;
  const std::string folder = ExtractDir(path);
  const int fd =
      open(folder.empty() ? (path[0] == '/' ? "/" : ".") : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

FILE* OpenTemporary(const std::string& path, int access, std::string& temporary) {
  static std::atomic<unsigned> serial{0};
  if (path.empty() || !replaceable(path)) return nullptr;
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder + "." + std::to_string(getpid()) + "." + std::to_string(++serial) + ".part";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_for(access));
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "wb");
    if (file) return file;
    close(fd);
    unlink(temporary.c_str());
    return nullptr;
  }
  return nullptr;
}

bool FinishTemporary(FILE* file, const std::string& temporary, const std::string& path, int access, bool written) {
  bool ok = written && std::fflush(file) == 0 && !std::ferror(file);
  ok = ok && sync_file(fileno(file), access);
  struct stat info;
  const int64_t size = ok && fstat(fileno(file), &info) == 0 ? int64_t(info.st_size) : -1;
  ok = std::fclose(file) == 0 && ok && size >= 0;
  const HeldFile finished{temporary, path, access, size};
  if (ok && HeldFiles()) {
    HeldFiles()->push_back(finished);
    return true;
  }
  if (ok && place(finished)) return true;
  remove_temporary(temporary);
  return false;
}

}  // namespace internal
}  // namespace kit

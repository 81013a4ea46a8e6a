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

// A file written whole and flushed, waiting in its temporary file to take its place.
struct HeldFile {
  std::string temporary;
  std::string path;
  int access = OWN_FILE;
};
// The files of the FileGroup alive on this thread, if there is one: a file that work on another
// thread writes meanwhile (a photograph's cut) is no part of it.
thread_local std::vector<HeldFile>* gheld = nullptr;

mode_t mode_for(int access) { return access == OWN_FILE ? 0600 : 0666; }

// The player's own files reach the disk before they replace the old ones; so does the folder
// entry that the rename changed.
bool sync_file(int fd, int access) { return access != OWN_FILE || !gsync_to_disk || fsync(fd) == 0; }

void sync_folder(const std::string& path, int access) {
  if (access != OWN_FILE || !gsync_to_disk) return;
  const std::string folder = ExtractDir(path);
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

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

// The process that is writing the temporary file of this name ("NAME.PID.SERIAL.part"), 0 when
// the name is not one of a temporary file.
long writer_of(std::string name) {
  const std::string ending = ".part";
  if (name.size() <= ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0) return 0;
  name.resize(name.size() - ending.size());
  if (trailing_number(name) == 0) return 0;  // the serial
  name.resize(name.rfind('.'));
  return trailing_number(name);
}

bool running(long pid) { return kill(pid_t(pid), 0) == 0 || errno == EPERM; }

bool place(const HeldFile& file) {
  if (std::rename(file.temporary.c_str(), file.path.c_str()) != 0) return false;
  sync_folder(file.path, file.access);
  return true;
}

}  // namespace

FileGroup::FileGroup() {
  if (!gheld) gheld = new std::vector<HeldFile>;
}

FileGroup::~FileGroup() {
  if (!gheld) return;
  for (const HeldFile& file : *gheld) unlink(file.temporary.c_str());
  delete gheld;
  gheld = nullptr;
}

bool FileGroup::Place() {
  if (!gheld) return false;
  bool placed = true;
  for (const HeldFile& file : *gheld) {
    if (placed) placed = place(file);
    if (!placed) unlink(file.temporary.c_str());
  }
  gheld->clear();
  return placed;
}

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

FILE* OpenTemporary(const std::string& path, int access, std::string& temporary) {
  static std::atomic<unsigned> serial = 0;  // files are written on more than one thread
  if (path.empty() || !replaceable(path)) return nullptr;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = path + "." + std::to_string(getpid()) + "." + std::to_string(++serial) + ".part";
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
  ok = std::fclose(file) == 0 && ok;
  const HeldFile finished{temporary, path, access};
  if (ok && gheld) {
    gheld->push_back(finished);
    return true;
  }
  if (ok && place(finished)) return true;
  unlink(temporary.c_str());
  return false;
}

}  // namespace internal
}  // namespace kit

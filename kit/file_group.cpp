// Files changed together, as one change: a group's new files and the files it removes, with a
// record in their folder that says what the change is while it is carried out, so that a change
// cut short by a kill is completed, or undone, at the next start.
//
// The record, a text file written whole (a temporary file, flushed, renamed into place), holds
// one line "kovrune file group", then for each new file "put", its name, its temporary file's name
// and its length, for each file to go "remove" and its name, then "end". Names are of files in the
// record's own folder. While its program places the group it holds a lock (flock) on the record,
// so that another program starting meanwhile leaves the record alone.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/whole_file.h"

namespace kit {

namespace {

constexpr char kRecordHeading[] = "kovrune file group";
constexpr char kPut[] = "put";
constexpr char kRemove[] = "remove";
constexpr char kEnd[] = "end";
// Far more than a group of a few files needs; a larger file at the record's path is no record.
constexpr off_t kMaxRecordSize = 65536;

// One change of a group: a new file put in place from its temporary file, or a file removed.
struct Change {
  bool put = false;
  std::string name;
  std::string temporary;  // put only
  int64_t size = 0;       // put only
};

// The name of a file in the folder: no folder part, no line break (a record holds it on a line).
bool recordable_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\r\n") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool is_temporary_name(const std::string& name) {
  return recordable_name(name) && name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0;
}

// The folder's part of a path, with its "/" ("" for a path without one).
std::string folder_part(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The changes as names in folder (ending in "/"); false when a file lies elsewhere or its name
// cannot be held on a line.
bool changes_in(const std::string& folder, const std::vector<internal::HeldFile>& held,
                const std::vector<std::string>& removals, std::vector<Change>& changes) {
  for (const internal::HeldFile& file : held) {
    Change change{true, StripDir(file.path), StripDir(file.temporary), file.size};
    if (folder_part(file.path) != folder || folder_part(file.temporary) != folder) return false;
    if (!recordable_name(change.name) || !is_temporary_name(change.temporary)) return false;
    changes.push_back(change);
  }
  for (const std::string& path : removals) {
    if (folder_part(path) != folder || !recordable_name(StripDir(path))) return false;
    changes.push_back(Change{false, StripDir(path), "", 0});
  }
  return true;
}

std::string record_text(const std::vector<Change>& changes) {
  std::string text = std::string(kRecordHeading) + "\n";
  for (const Change& change : changes) {
    if (change.put) {
      text +=
          std::string(kPut) + "\n" + change.name + "\n" + change.temporary + "\n" + std::to_string(change.size) + "\n";
    } else {
      text += std::string(kRemove) + "\n" + change.name + "\n";
    }
  }
  return text + kEnd + "\n";
}

// Puts the record in its place, never over another group's: a record left by a program killed
// before is finished first, and one of a program placing its group now refuses the new group.
bool put_record(const std::string& temporary, const std::string& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!internal::MayChangeDisk()) return false;
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS)
      return std::rename(temporary.c_str(), path.c_str()) == 0;  // a file system without it
    if (errno != EEXIST || FinishFileGroup(path) == GROUP_BUSY) return false;
  }
  return false;
}

// The record written whole at path and locked; its open descriptor, or -1 when it could not be
// written (nothing is then left of it).
int write_record(const std::string& path, const std::vector<Change>& changes) {
  std::string temporary;
  FILE* file = internal::OpenTemporary(path, OWN_FILE, temporary);
  if (!file) return -1;
  const std::string text = record_text(changes);
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  ok = ok && (!internal::SyncToDisk() || fsync(fileno(file)) == 0);
  const int fd = ok ? dup(fileno(file)) : -1;
  std::fclose(file);
  ok = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 && put_record(temporary, path);
  if (!ok) {
    if (fd >= 0) close(fd);
    if (internal::MayChangeDisk()) unlink(temporary.c_str());
    return -1;
  }
  internal::SyncFolderOf(path);
  return fd;
}

bool nothing_at(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// A plain file of the length, not a link.
bool file_of_size(const std::string& path, int64_t size) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && int64_t(info.st_size) == size;
}

bool put_in_place(const std::string& temporary, const std::string& path) {
  return internal::MayChangeDisk() && std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool remove_file(const std::string& path) {
  if (internal::MayChangeDisk()) unlink(path.c_str());
  return nothing_at(path);
}

// The record's lines, LF ended, CR dropped.
std::vector<std::string> record_lines(int fd, off_t size) {
  std::string text(size_t(size), '\0');
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = pread(fd, text.data() + done, text.size() - done, off_t(done));
    if (n <= 0) break;
    done += size_t(n);
  }
  text.resize(done);
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  return lines;
}

bool is_count(const std::string& text) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The changes a record holds; false when the text is not a whole record.
bool parse_record(const std::vector<std::string>& lines, std::vector<Change>& changes) {
  if (lines.empty() || lines[0] != kRecordHeading) return false;
  size_t i = 1;
  while (i < lines.size() && lines[i] != kEnd) {
    if (lines[i] == kPut && i + 3 < lines.size() && recordable_name(lines[i + 1]) && is_temporary_name(lines[i + 2]) &&
        is_count(lines[i + 3])) {
      changes.push_back(Change{true, lines[i + 1], lines[i + 2], std::stoll(lines[i + 3])});
      i += 4;
    } else if (lines[i] == kRemove && i + 1 < lines.size() && recordable_name(lines[i + 1])) {
      changes.push_back(Change{false, lines[i + 1], "", 0});
      i += 2;
    } else {
      return false;
    }
  }
  return i + 1 == lines.size();
}

// Whether every new file of the group is whole: in its temporary file, or already in its place.
bool all_whole(const std::string& folder, const std::vector<Change>& changes) {
  for (const Change& change : changes) {
    if (!change.put) continue;
    const std::string temporary = folder + change.temporary;
    const bool waiting = file_of_size(temporary, change.size);
    const bool placed = nothing_at(temporary) && file_of_size(folder + change.name, change.size);
    if (!waiting && !placed) return false;
  }
  return true;
}

}  // namespace

FileGroup::FileGroup(const std::string& record) : record_(record) {
  std::vector<internal::HeldFile>*& held = internal::HeldFiles();
  if (!held) held = new std::vector<internal::HeldFile>;
}

FileGroup::~FileGroup() {
  std::vector<internal::HeldFile>*& held = internal::HeldFiles();
  if (!held) return;
  for (const internal::HeldFile& file : *held) {
    if (internal::MayChangeDisk()) unlink(file.temporary.c_str());
  }
  delete held;
  held = nullptr;
}

void FileGroup::Remove(const std::string& path) { removals_.push_back(path); }

bool FileGroup::Place() {
  std::vector<internal::HeldFile>* held = internal::HeldFiles();
  if (!held) return false;
  std::vector<internal::HeldFile> files;
  files.swap(*held);
  std::vector<std::string> removals;
  removals.swap(removals_);
  std::vector<Change> changes;
  const bool recordable = changes_in(folder_part(record_), files, removals, changes);
  const int record = recordable && !changes.empty() ? write_record(record_, changes) : -1;
  if (record < 0) {
    for (const internal::HeldFile& file : files) {
      if (internal::MayChangeDisk()) unlink(file.temporary.c_str());
    }
    return recordable && changes.empty();
  }
  bool done = true;
  for (const internal::HeldFile& file : files) {
    if (!put_in_place(file.temporary, file.path)) {
      done = false;
      if (internal::MayChangeDisk()) unlink(file.temporary.c_str());
    }
  }
  for (const std::string& path : removals) done = remove_file(path) && done;
  internal::SyncFolderOf(record_);
  if (internal::MayChangeDisk()) unlink(record_.c_str());
  close(record);
  return done;
}

int FinishFileGroup(const std::string& record) {
  const int fd = open(record.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return GROUP_NONE;
  struct stat opened, now;
  int end = GROUP_NONE;
  std::vector<Change> changes;
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > kMaxRecordSize) {
    end = GROUP_NONE;  // not a record: left as it is
  } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    end = GROUP_BUSY;  // its program is placing the group now
  } else if (lstat(record.c_str(), &now) != 0 || now.st_ino != opened.st_ino || now.st_dev != opened.st_dev) {
    end = GROUP_NONE;  // placed and removed while this was opening it
  } else if (parse_record(record_lines(fd, opened.st_size), changes)) {
    const std::string folder = folder_part(record);
    end = all_whole(folder, changes) ? GROUP_FORWARD : GROUP_BACK;
    for (const Change& change : changes) {
      const std::string temporary = folder + change.temporary;
      if (change.put && end == GROUP_FORWARD && !nothing_at(temporary)) put_in_place(temporary, folder + change.name);
      if (change.put && end == GROUP_BACK) remove_file(temporary);
      if (!change.put && end == GROUP_FORWARD) remove_file(folder + change.name);
    }
    internal::SyncFolderOf(record);
    if (internal::MayChangeDisk()) unlink(record.c_str());
  }
  close(fd);
  return end;
}

}  // namespace kit

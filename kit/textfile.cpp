// Text files line by line. Lines are bytes: no encoding is converted. A line read ends at LF, at
// a NUL byte or at the end of the file, with every CR dropped, so files with CR LF or LF-only
// lines read the same; a line written ends with CR LF. Only the first kMaxLineLength bytes of a
// line are kept, so a damaged file cannot fill memory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "kit/kit.h"

namespace kit {

struct StreamData {
  FILE* file = nullptr;
  bool writing = false;
  // Set once a write or the close failed.
  bool failed = false;
  ~StreamData() {
    if (file) std::fclose(file);
  }
};

namespace {

// Opening never waits: a named pipe in place of a file would otherwise hold the program until
// something opened its other end. Only a plain file is read; a write goes to whatever opens, and
// a named pipe opens for writing only while something reads it.
Stream open_stream(const std::string& path, bool writing) {
  const int flags = writing ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat info;
  FILE* file = nullptr;
  // Once open, reading and writing wait as usual (F_SETFL 0 takes O_NONBLOCK off).
  if (fstat(fd, &info) == 0 && (writing || S_ISREG(info.st_mode)) && fcntl(fd, F_SETFL, 0) == 0) {
    file = fdopen(fd, writing ? "wb" : "rb");
  }
  if (!file) {
    close(fd);
    return nullptr;
  }
  auto stream = std::make_shared<StreamData>();
  stream->file = file;
  stream->writing = writing;
  return stream;
}

bool readable(const Stream& stream) { return stream && stream->file && !stream->writing; }

}  // namespace

Stream ReadFile(const std::string& path) { return open_stream(path, false); }

Stream WriteFile(const std::string& path) { return open_stream(path, true); }

std::string ReadLine(Stream& stream) {
  std::string line;
  if (!readable(stream)) return line;
  FILE* file = stream->file;
  for (int c = getc_unlocked(file); c != EOF && c != '\n' && c != '\0'; c = getc_unlocked(file)) {
    if (c != '\r' && line.size() < kMaxLineLength) line.push_back(static_cast<char>(c));
  }
  return line;
}

void WriteLine(Stream& stream, const std::string& text) {
  if (!stream || !stream->file || !stream->writing) return;
  const std::string line = text + "\r\n";
  if (std::fwrite(line.data(), 1, line.size(), stream->file) != line.size()) stream->failed = true;
}

// True once nothing is left to read: a last line without LF is still read before this is true.
bool Eof(const Stream& stream) {
  if (!readable(stream)) return true;
  const int c = std::getc(stream->file);
  if (c == EOF) return true;
  std::ungetc(c, stream->file);
  return false;
}

bool CloseFile(Stream& stream) {
  if (!stream || !stream->file) return false;
  if (stream->writing && (std::fflush(stream->file) != 0 || std::ferror(stream->file))) stream->failed = true;
  if (std::fclose(stream->file) != 0) stream->failed = true;
  stream->file = nullptr;
  return !stream->failed;
}

}  // namespace kit

// Text files line by line. Lines are bytes: no encoding is converted. A line read ends at LF, at
// a NUL byte or at the end of the file, with every CR dropped, so files with CR LF or LF-only
// lines read the same; a line written ends with CR LF.
#include <sys/stat.h>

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

Stream open_stream(const std::string& path, const char* mode, bool writing) {
  FILE* file = std::fopen(path.c_str(), mode);
  if (!file) return nullptr;
  // A folder opens for reading on Linux, but it is not a text file.
  struct stat info;
  if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  auto stream = std::make_shared<StreamData>();
  stream->file = file;
  stream->writing = writing;
  return stream;
}

bool readable(const Stream& stream) { return stream && stream->file && !stream->writing; }

}  // namespace

Stream ReadFile(const std::string& path) { return open_stream(path, "rb", false); }

Stream WriteFile(const std::string& path) { return open_stream(path, "wb", true); }

std::string ReadLine(Stream& stream) {
  std::string line;
  if (!readable(stream)) return line;
  for (int c = std::getc(stream->file); c != EOF && c != '\n' && c != '\0'; c = std::getc(stream->file)) {
    if (c != '\r') line.push_back(static_cast<char>(c));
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

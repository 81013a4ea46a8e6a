// Text files line by line. Lines are bytes: no encoding is converted. A line read ends at LF, at
// a NUL byte or at the end of the file, with every CR dropped, so files with CR LF or LF-only
// lines read the same; a line written ends with CR LF. Only the first kMaxLineLength bytes of a
// line are kept, so a damaged file cannot fill memory. A file is written whole or not at all:
// the lines go to a temporary file beside it, which takes the file's place when it is closed.
#include <unistd.h>

#include <cstdio>

#include "kit/kit.h"
#include "kit/whole_file.h"

namespace kit {

struct StreamData {
  FILE* file = nullptr;
  bool writing = false;
  // Set once a write failed.
  bool failed = false;
  // Writing: the file to replace, the temporary file the lines go to, and who the file is for.
  std::string path;
  std::string temporary;
  int access = OWN_FILE;
  // A stream dropped before CloseFile leaves the old file as it was.
  ~StreamData() {
    if (!file) return;
    std::fclose(file);
    if (writing) unlink(temporary.c_str());
  }
};

namespace {

bool readable(const Stream& stream) { return stream && stream->file && !stream->writing; }

}  // namespace

// Only a plain file is read, and opening it never waits.
Stream ReadFile(const std::string& path) {
  FILE* file = OpenPlainFile(path);
  if (!file) return nullptr;
  auto stream = std::make_shared<StreamData>();
  stream->file = file;
  return stream;
}

// The lines go to a new temporary file; the file at path, whatever it is, is never opened.
Stream WriteFile(const std::string& path, int access) {
  auto stream = std::make_shared<StreamData>();
  stream->file = internal::OpenTemporary(path, access, stream->temporary);
  if (!stream->file) return nullptr;
  stream->writing = true;
  stream->path = path;
  stream->access = access;
  return stream;
}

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
  FILE* file = stream->file;
  stream->file = nullptr;
  if (stream->writing) {
    return internal::FinishTemporary(file, stream->temporary, stream->path, stream->access, !stream->failed);
  }
  return std::fclose(file) == 0;
}

}  // namespace kit

#include "input_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

namespace {

void remove_scratch_folder() { std::filesystem::remove_all(scratch_folder()); }

// The folder's name is made once and never destroyed, so that its removal at exit can name it.
// It is in memory (/dev/shm) where the system offers that, since every input is written to it.
const std::string* make_scratch_folder() {
  std::string pattern = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/kovrune_fuzz_XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  const std::string* folder = new std::string(std::string(pattern) + "/");
  std::atexit(remove_scratch_folder);
  return folder;
}

}  // namespace

const std::string& scratch_folder() {
  static const std::string* folder = make_scratch_folder();
  return *folder;
}

std::string write_input(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = scratch_folder() + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}

void expect(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

}  // namespace fuzz

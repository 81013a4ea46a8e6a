// The photograph's fingerprint, and the puzzles of a library cut from it.
#include "cutter/photo_source.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cutter/puzzle_folder.h"
#include "kit/kit.h"

namespace cut {

namespace {

constexpr size_t kReadBlock = 1 << 20;

// A 64-bit value stirred so that every bit of it changes about half of the bits out; one to one,
// so that two different values never come out alike.
uint64_t stirred(uint64_t value) {
  value ^= value >> 30;
  value *= 0xBF58476D1CE4E5B9ull;
  value ^= value >> 27;
  value *= 0x94D049BB133111EBull;
  return value ^ (value >> 31);
}

// Takes the bytes into the hash eight at a time (a last short group padded with zeros).
uint64_t hash_block(uint64_t hash, const unsigned char* bytes, size_t count) {
  for (size_t at = 0; at < count; at += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + at, std::min<size_t>(8, count - at));
    hash = stirred(hash ^ word);
  }
  return hash;
}

}  // namespace

bool fingerprint_photo(const std::string& path, int pieces, game::cut_source& source, const Progress& progress,
                       std::string& error) {
  std::FILE* file = kit::OpenPlainFile(path);
  if (!file) {
    error = "cannot read the photograph " + path;
    return false;
  }
  const int64_t length = file_length(file);
  std::vector<unsigned char> block(kReadBlock);
  uint64_t hash = 0x6B6F7672756E6531ull;  // any start will do, the same every time
  int64_t read = 0;
  bool stopped = false;
  for (size_t got = 0; (got = std::fread(block.data(), 1, block.size(), file)) > 0;) {
    if (stop_requested(progress, length > 0 ? std::min(1.0, double(read) / double(length)) : 0.0, error)) {
      stopped = true;
      break;
    }
    hash = hash_block(hash, block.data(), got);
    read += int64_t(got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (stopped) return false;
  if (failed) {
    error = "cannot read the photograph " + path;
    return false;
  }
  source.length = read;
  source.hash = stirred(hash ^ uint64_t(read));
  source.pieces = pieces;
  return true;
}

std::string puzzle_cut_from(const std::string& library, const game::cut_source& source, const Progress& progress) {
  kit::Dir dir = kit::ReadDir(library);
  if (!dir) return "";
  std::vector<std::string> names;
  for (std::string name = kit::NextFile(dir); !name.empty(); name = kit::NextFile(dir)) {
    if (name[0] != '.' && game::plain_name(name) && !game::reserved_name(name)) names.push_back(name);
  }
  kit::CloseDir(dir);
  kit::SortList(names);
  std::string stopped;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i % 64 == 0 && stop_requested(progress, double(i) / double(names.size()), stopped)) return "";
    const std::string& name = names[i];
    const std::string folder = library + name + "/";
    game::cut_source recorded;
    int rows = 0, cols = 0;
    if (game::read_source(folder + game::kSourceFile, recorded) && recorded == source &&
        game::read_grid(folder + game::kPiecesFile, rows, cols)) {
      return name;
    }
  }
  return "";
}

}  // namespace cut

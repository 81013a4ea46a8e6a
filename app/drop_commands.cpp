#include "app/drop_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <exception>

#include "app/deal_commands.h"
#include "state/game_state.h"
#include "cutter/cutter.h"
#include "cutter/puzzle_places.h"
#include "kit/kit.h"
#include "model/board.h"
#include "shell/error_screen.h"
#include "shell/messages.h"

namespace game {

std::string gdropped;

namespace {

// The kinds of picture the cutter reads, known by their first bytes.
bool picture_signature(const std::string& head) {
  static const char* const kSignatures[] = {"\x89PNG\r\n\x1a\n", "\xFF\xD8\xFF", "BM"};
  for (const char* signature : kSignatures) {
    if (head.compare(0, std::strlen(signature), signature) == 0) return true;
  }
  return false;
}

// The first bytes of a plain file; false when it is not one or cannot be read. A named pipe or a
// device is never waited on.
bool read_head(const std::string& path, std::string& head) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  char bytes[8] = {};
  const bool plain = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  const ssize_t n = plain ? read(fd, bytes, sizeof bytes) : -1;
  close(fd);
  if (n < 0) return false;
  head.assign(bytes, size_t(n));
  return true;
}

// Why the dropped files cannot become a puzzle; "" when they can.
std::string refusal(const std::vector<std::string>& files) {
  if (files.size() != 1) return "Drop one picture at a time, not " + std::to_string(files.size()) + " files";
  const std::string& path = files[0];
  const int type = kit::FileType(path);
  if (type == kit::FILETYPE_DIR) return path + " is a folder: drop one picture from it";
  std::string head;
  if (type != kit::FILETYPE_FILE || !read_head(path, head)) return "Unable to read " + path;
  if (head.empty()) return path + " is empty";
  if (!picture_signature(head)) return path + " is not a PNG, JPEG or BMP picture";
  return "";
}

}  // namespace

void drop_files(const std::vector<std::string>& files) {
  gdropped.clear();
  const std::string why = refusal(files);
  if (!why.empty()) {
    if (gpop == kPopSizes) gpop.clear();
    error_exit(why);
    return;
  }
  gdropped = files[0];
  gpop = kPopSizes;
  gmov = 0;  // as every pop-up, it stops the carrying
}

void cut_dropped(int pieces) {
  const std::string picture = gdropped;
  gdropped.clear();
  if (picture.empty()) return;
  please_wait("please wait");
  std::string error;
  const std::string name = cut::new_puzzle_name(gown, picture, {gnew + "jigsaws"}, error);
  cut::CutOptions options;
  options.photo = picture;
  options.out = gown + name;
  options.pieces = pieces;
  options.seed = uint64_t(kit::Rand(0, 0x7FFFFFFF));
  std::string summary;
  bool cut = false;
  try {
    cut = !name.empty() && cut::cut_puzzle(options, summary, error);
  } catch (const std::exception& e) {  // memory ran out: the cut has removed its work folder
    error = std::string("not enough memory (") + e.what() + ")";
  }
  if (!cut) {
    error_exit("Unable to make a puzzle of " + picture + ": " + error);
    return;
  }
  gnew_page = 0;  // the new puzzle joins the list
  new_fetch(name);
  gstate = kStateJigsaw;
}

void drops_at_launch() { gdropped.clear(); }

void forget_dropped() {
  gdropped.clear();
  if (gpop == kPopSizes) gpop.clear();
}

}  // namespace game

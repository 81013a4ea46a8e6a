#include "app/drop_commands.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "app/deal_commands.h"
#include "cutter/cutter.h"
#include "cutter/puzzle_places.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/puzzle_folders.h"
#include "screens/library.h"
#include "screens/popups.h"
#include "shell/messages.h"
#include "state/game_state.h"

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
  std::FILE* file = kit::OpenPlainFile(path);
  if (!file) return false;
  char bytes[8] = {};
  const size_t n = std::fread(bytes, 1, sizeof bytes, file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return false;
  head.assign(bytes, n);
  return true;
}

bool closed_while_working = false;

// While a picture is checked or cut the window keeps answering: its events are taken as they come
// (a key or a click is let go, since the player waits), the frame with "please wait" is shown
// again when the window lost what it showed, and a quit request stops the work at once.
// The close button pressed meanwhile is kept for its question when the work is done.
bool answer_window_while_working() {
  bool shown_again = false;
  for (int id = kit::PollEvent(); id != kit::EVENT_NONE; id = kit::PollEvent()) {
    if (id == kit::EVENT_OTHER && !shown_again) {
      kit::Flip(-1);
      shown_again = true;
    }
    if (id == kit::EVENT_CLOSE) closed_while_working = true;
  }
  return kit::AppTerminate() == 0;
}

// The quit question, when the close button was pressed while the window only answered.
void ask_if_closed_while_working() {
  if (!closed_while_working) return;
  closed_while_working = false;
  pop_up(popup::X);
  put_down();
}

// The cutter's reason as a sentence of its own.
std::string sentence(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  return text;
}

// Why the dropped files cannot become a puzzle; "" when they can. A picture is known to decode
// before the player is asked for a size: its size from its header, and its data read to the end
// (a JPEG decoded at an eighth of its size, which is quick even for the largest photograph).
std::string refusal(const std::vector<std::string>& files) {
  if (files.size() != 1) return "Drop one picture at a time, not " + std::to_string(files.size()) + " files";
  const std::string& path = files[0];
  const int type = kit::FileType(path);
  if (type == kit::FILETYPE_DIR) return path + " is a folder: drop one picture from it";
  std::string head;
  if (type != kit::FILETYPE_FILE || !read_head(path, head)) return "Unable to read " + path;
  if (head.empty()) return path + " is empty";
  if (!picture_signature(head)) return path + " is not a PNG, JPEG or BMP picture";
  return sentence(cut::photo_problem(path, answer_window_while_working));
}

}  // namespace

void drop_files(const std::vector<std::string>& files) {
  gdropped.clear();
  gstart_message = 0;          // a drop is the player's doing, as a key or a click is
  please_wait("please wait");  // a large photograph takes a moment to check
  const std::string why = refusal(files);
  if (closed_while_working) {  // the player would rather leave: the picture is let go
    ask_if_closed_while_working();
    return;
  }
  if (!why.empty()) {
    if (gpop == popup::sizes) pop_down();
    if (kit::AppTerminate()) return;  // the player asked to quit meanwhile: the loop ends the game
    set_message(why);                 // over the table, as the game's other messages
    return;
  }
  gdropped = files[0];
  pop_up(popup::sizes);
  put_down();  // as every pop-up, it stops the carrying
}

void cut_dropped(int pieces) {
  const std::string picture = gdropped;
  gdropped.clear();
  if (picture.empty()) return;
  please_wait("please wait");
  std::string error;
  const std::string name = cut::new_puzzle_name(gown, picture, {shipped_library()}, error);
  cut::CutOptions options;
  options.photo = picture;
  options.out = gown + name;
  options.pieces = pieces;
  options.seed = uint64_t(kit::Rand(0, 0x7FFFFFFF));
  options.progress = answer_window_while_working;
  std::string summary;
  bool cut = false;
  try {
    cut = !name.empty() && cut::cut_puzzle(options, summary, error);
  } catch (const std::exception& e) {  // memory ran out: the cut has removed its work folder
    error = std::string("not enough memory (") + e.what() + ")";
  }
  if (!cut) {
    if (kit::AppTerminate()) return;  // the player asked to quit meanwhile: the loop ends the game
    set_message("Unable to make a puzzle of " + picture + ": " + error);
  } else {
    forget_puzzle_list();  // the new puzzle joins the list
    new_fetch(name);
    gstate = game_state::jigsaw;
  }
  ask_if_closed_while_working();
}

void drops_at_launch() { gdropped.clear(); }

void forget_dropped() {
  gdropped.clear();
  if (gpop == popup::sizes) pop_down();
}

}  // namespace game

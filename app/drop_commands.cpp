#include "app/drop_commands.h"

#include <cstdio>
#include <cstring>

#include "app/deal_commands.h"
#include "cutter/background_cut.h"
#include "cutter/cutter.h"
#include "cutter/puzzle_places.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/puzzle_folders.h"
#include "screens/library.h"
#include "screens/popups.h"
#include "shell/end_program.h"
#include "shell/messages.h"
#include "state/game_state.h"

namespace game {

std::string gdropped;

namespace {

// The check or the cut of a dropped picture, on its own thread, and what it is about.
cut::background_cut gwork;
enum class drop_work { check, cut };
drop_work gwork_kind = drop_work::check;
std::string gwork_picture;  // the dropped picture's path
std::string gwork_name;     // the cut: the new puzzle's name
int gwork_pieces = 0;       // the cut: the pieces asked for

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

// The cutter's reason as a sentence of its own.
std::string sentence(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  return text;
}

// Why the dropped files cannot become a puzzle, as far as their first bytes tell; "" when they
// may. The picture's header and data are checked on the work's own thread.
std::string first_refusal(const std::vector<std::string>& files) {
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

// The check has ended: the size question, or why the picture cannot be cut.
void after_check(const cut::work_outcome& outcome) {
  if (outcome.stopped) return;  // Esc let the picture go
  if (!outcome.made) {
    set_message(sentence(outcome.error));  // over the table, as the game's other messages
    return;
  }
  gdropped = gwork_picture;
  pop_up(popup::sizes);
  put_down();  // as every pop-up, it stops the carrying
}

// The cut has ended: the new puzzle dealt (or the one cut before from the same picture), or why
// there is none.
void after_cut(const cut::work_outcome& outcome) {
  if (outcome.stopped) return;  // Esc: nothing was left behind
  if (!outcome.cut_before.empty()) {
    new_fetch(outcome.cut_before);
    gstate = game_state::jigsaw;
    set_message("This picture is in your library already, cut for " + std::to_string(gwork_pieces) +
                " pieces: " + outcome.cut_before + ", dealt again");
    return;
  }
  if (!outcome.made) {
    set_message("Unable to make a puzzle of " + gwork_picture + ": " + outcome.error);
    return;
  }
  forget_puzzle_list();  // the new puzzle joins the list
  new_fetch(gwork_name);
  gstate = game_state::jigsaw;
}

// What the progress bar says: the work and the picture, by its file's own name.
std::string work_text() {
  if (gwork.stop_asked()) return "Stopping...";
  const std::string name = kit::StripDir(gwork_picture);
  if (gwork_kind == drop_work::check) return "Looking at " + name + "   (Esc stops)";
  return "Cutting " + name + " into about " + std::to_string(gwork_pieces) + " pieces   (Esc stops)";
}

}  // namespace

void drop_files(const std::vector<std::string>& files) {
  gstart_message = 0;  // a drop is the player's doing, as a key or a click is
  if (drop_work_under_way()) {
    set_message("One picture at a time: " + kit::StripDir(gwork_picture) + " is still being worked on");
    return;
  }
  gdropped.clear();
  if (gpop == popup::sizes) pop_down();
  const std::string why = first_refusal(files);
  if (!why.empty()) {
    set_message(why);
    return;
  }
  put_down();  // nothing is carried while the picture is worked on
  gwork_kind = drop_work::check;
  gwork_picture = files[0];
  gwork.start_check(gwork_picture);
}

void cut_dropped(int pieces) {
  const std::string picture = gdropped;
  gdropped.clear();
  if (picture.empty() || drop_work_under_way()) return;
  std::string error;
  const std::string name = cut::new_puzzle_name(gown, picture, {shipped_library()}, error);
  if (name.empty()) {
    set_message("Unable to make a puzzle of " + picture + ": " + error);
    return;
  }
  cut::CutOptions options;
  options.photo = picture;
  options.out = gown + name;
  options.pieces = pieces;
  options.seed = uint64_t(kit::Rand(0, 0x7FFFFFFF));
  gwork_kind = drop_work::cut;
  gwork_picture = picture;
  gwork_name = name;
  gwork_pieces = pieces;
  gwork.start_cut(options, gown);
}

void drops_at_launch() {
  gwork.stop();
  gdropped.clear();
}

void forget_dropped() {
  gdropped.clear();
  if (gpop == popup::sizes) pop_down();
}

bool drop_work_under_way() { return gwork.under_way(); }

void settle_drop_work() {
  if (!gwork.ended() || gpop == popup::X) return;  // the quit question is answered first
  const cut::work_outcome outcome = gwork.take_outcome();
  if (gwork_kind == drop_work::check) {
    after_check(outcome);
  } else {
    after_cut(outcome);
  }
}

void draw_drop_work() {
  if (drop_work_under_way()) progress_box(work_text(), gwork.progress());
}

void drop_work_key(int key) {
  if (gpop == popup::X) {
    if (key == kit::KEY_ESCAPE) {
      end_program();
    } else {
      pop_down();
    }
    return;
  }
  if (key == kit::KEY_ESCAPE) gwork.ask_to_stop();
}

}  // namespace game

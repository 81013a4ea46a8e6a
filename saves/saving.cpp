// Saving: the table in the state file's format (saves/save_format.h), and a thumbnail: the
// puzzle's own picture when it is finished, else a screenshot of the table at the thumbnail size.
#include "saves/saving.h"

#include "kit/kit.h"
#include "model/board.h"
#include "model/puzzle_format.h"
#include "play/joining.h"
#include "saves/save_files.h"
#include "saves/save_format.h"
#include "shell/display_modes.h"
#include "shell/error_screen.h"
#include "shell/messages.h"
#include "shell/sound.h"
#include "shell/table_drawing.h"
#include "state/game_state.h"

namespace game {

// The table as the state file holds it.
saved_jigsaw table_now() {
  saved_jigsaw saved;
  saved.pieces.assign(gtot + 1, saved_piece{});
  saved.z.assign(gtot + 1, 0);
  for (int i = 1; i <= gtot; ++i) {
    const piece_type& p = gpiece[i];
    saved.pieces[i] = saved_piece{p.x, p.y, p.a, p.visible, p.gp, p.box};
    saved.z[i] = gz[i];
  }
  saved.red = gred;
  saved.green = green;
  saved.blue = gblue;
  saved.full_screen = gfull_screen;
  saved.gp_curr = gp_curr;
  return saved;
}

namespace {

// A finished puzzle keeps its own picture; an unfinished one, or one whose picture cannot be
// read, a screenshot of the table.
bool write_thumbnail(const std::string& path) {
  if (complete() == 1) {
    const kit::Pixmap picture = kit::LoadPixmap(gjigsaw_dir + "/" + kThumbFile);
    if (picture) return kit::SavePixmapPNG(picture, path, 5, kit::OWN_FILE);
  }
  return savebuffer(path, kTableWidth, kTableHeight, kThumbWidth, kThumbHeight);
}

}  // namespace

bool save1() {
  if (gtot == 0 || !plain_name(gname)) return false;  // no puzzle on the table to save
  if (gsave_dir.empty()) {
    set_message(kNoSaveFolder);
    return false;
  }
  display();
  draw_preview_picture();
  const save_outcome outcome = save();
  if (!outcome.placed) return outcome.written;
  table_saved();
  save_working_on();
  if (gsave != 0) set_message("jigsaw saved");
  magic();
  return true;
}

save_outcome save() {
  save_outcome outcome;
  const std::string state = saved_state_file(gname);
  const std::string thumbnail = saved_thumbnail_file(gname);
  std::string failed;
  {
    // Neither file takes the old one's place before both are written whole, so that a full disk
    // at the thumbnail leaves the old pair as it was, never a new state beside an old thumbnail.
    kit::FileGroup pair;
    if (!write_state(state, table_now())) {
      failed = state;
    } else if (!write_thumbnail(thumbnail)) {
      failed = thumbnail;
    } else {
      outcome.written = true;  // the saved-jigsaw pages show the new thumbnail
      if (!pair.Place()) failed = state;
    }
  }
  outcome.placed = failed.empty();
  if (!outcome.placed) error_exit("Unable to save to " + failed);
  return outcome;
}

bool save_working_on() {
  const std::string path = save_folder_file(kWorkingOnFile);
  kit::Stream file = kit::WriteFile(path);
  if (file) {
    kit::WriteLine(file, gname);
    if (kit::CloseFile(file)) return true;
  }
  error_exit("Unable to save to " + path);
  return false;
}

bool savebuffer(const std::string& path, int w, int h, int thumb_w, int thumb_h) {
  // The picture the screenshot is taken into, made on first use and kept, as every picture is.
  static kit::Image shot;
  if (kit::ImageWidth(shot) != w || kit::ImageHeight(shot) != h) shot = kit::CreateImage(w, h, 1, kit::DEFAULTIMAGE);
  kit::GrabImage(shot, 0, 0);
  kit::Pixmap pixels = kit::LockImage(shot);
  if (thumb_w != w || thumb_h != h) pixels = kit::ResizePixmap(pixels, thumb_w, thumb_h);
  return kit::SavePixmapPNG(pixels, path, 5, kit::OWN_FILE);
}

}  // namespace game

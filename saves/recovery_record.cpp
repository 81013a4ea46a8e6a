/*
 * Finds, writes, reads and removes the recovery record. The folder comes from XDG_STATE_HOME or
 * the home folder, and the file lies in grecovery_dir. Writing makes the folder, then puts the
 * puzzle's name line before the table's state lines. Reading checks the name, the puzzle folder
 * and its cut before the state lines are read.
 */
#include "saves/recovery_record.h"

#include <cstdlib>
#include <string>

#include "cutter/puzzle_places.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/puzzle_folders.h"
#include "model/puzzle_format.h"
#include "saves/saving.h"
#include "state/game_state.h"

namespace game {

namespace {

constexpr char kRecordFile[] = "last_table.txt";

}  // namespace

std::string recovery_folder() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  std::string base;
  // A relative XDG_STATE_HOME is passed over for the home folder.
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const std::string home = kit::HomeFolder();
    if (home.empty()) return "";
    base = home + "/.local/state";
  }
  // base is never empty here, so back() is sound.
  if (base.back() != '/') base += '/';
  return base + "kovrune/";
}

std::string recovery_record_file() { return grecovery_dir.empty() ? "" : grecovery_dir + kRecordFile; }

bool write_recovery_record() {
  const std::string path = recovery_record_file();
  std::string why;
  // A table with no pieces leaves any old record as it was.
  if (path.empty() || gtot == 0 || !cut::make_folder(grecovery_dir, why)) return false;
  kit::Stream file = kit::WriteFile(path);
  if (!file) return false;
  kit::WriteLine(file, gname);
  write_state_lines(file, table_now());
  return kit::CloseFile(file);
}

bool read_recovery_record(std::string& name, saved_jigsaw& saved, std::string& problem) {
  kit::Stream file = kit::ReadFile(recovery_record_file());
  if (!file) {
    problem = "it cannot be read";
    return false;
  }
  name = kit::ReadLine(file);
  puzzle_cut cut;
  if (!plain_name(name)) {
    problem = "it names no puzzle";
  } else if (kit::FileType(puzzle_dir(name)) != kit::FILETYPE_DIR) {
    problem = "its puzzle " + name + " is gone";
  } else if (read_cut(puzzle_dir(name) + "/" + kPiecesFile, cut, problem)) {
    // The piece count comes from the cut: 4 rows by 6 columns expects 24 pieces.
    read_state_lines(file, cut.rows * cut.cols, saved, problem);
  }
  kit::CloseFile(file);
  return problem.empty();
}

bool remove_recovery_record() {
  const std::string path = recovery_record_file();
  // With no record folder there is nothing to remove, which counts as success.
  return path.empty() || kit::DeleteFile(path);
}

}  // namespace game

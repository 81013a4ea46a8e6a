// The preference file "prefer.txt" and the refresh-rate file "refresh.txt" in the save folder.
#include "app/preferences.h"

#include <string>

#include "kit/kit.h"
#include "model/board.h"
#include "model/save_folder_files.h"
#include "model/table_colour.h"
#include "model/text_numbers.h"
#include "saves/save_files.h"
#include "shell/error_screen.h"
#include "shell/messages.h"
#include "shell/refresh_rate.h"
#include "state/game_state.h"

namespace game {

int gauto_helpk, gfull_screenk, gsoundk, gwindowk, ghelp_popupk, gsavek, gbgd_savek;

namespace {

// Keeps the default when the file has already ended.
void read_optional(kit::Stream& file, int& value) {
  if (!kit::Eof(file)) value = read_value(file);
}

void fetch_refresh() {
  kit::Stream file = kit::ReadFile(save_folder_file(kRefreshFile));
  if (!file) return;
  set_refresh_rate(read_value(file));
  kit::CloseFile(file);
}

}  // namespace

void fetch_prefer() {
  fetch_refresh();
  kit::Stream file = kit::ReadFile(save_folder_file(kPreferFile));
  if (!file) return;
  gauto_help = read_value(file);
  gfull_screen0 = read_value(file);
  gsound = read_value(file);
  read_optional(file, gwindow0);
  read_optional(file, ghelp_popup);
  read_optional(file, gsave);
  read_optional(file, gbgd_save);
  if (gbgd_save != 0) {
    const int r = read_value(file);
    const int g = read_value(file);
    const int b = read_value(file);
    set_table_colour(r, g, b);
    keep_table_colour();
  }
  kit::CloseFile(file);
}

void save_prefer() {
  if (gsave_dir.empty()) {  // they hold for this game only
    set_message(kNoSaveFolder);
    return;
  }
  std::string path = save_folder_file(kPreferFile);
  kit::Stream file = kit::WriteFile(path);
  if (!file) {
    error_exit("Unable to save to " + path);
    return;
  }
  for (int v : {gauto_help, gfull_screen0, gsound, gwindow0, ghelp_popup, gsave, gbgd_save})
    kit::WriteLine(file, std::to_string(v));
  if (gbgd_save != 0) {
    for (int v : {gred, green, gblue}) kit::WriteLine(file, std::to_string(v));
    keep_table_colour();
  }
  // A file that could not be stored whole (a full disk) is as unsaved as one that did not open.
  if (!kit::CloseFile(file)) error_exit("Unable to save to " + path);
}

void preferences_at_launch() {
  gauto_help = 0;
  gfull_screen0 = 0;
  gsound = 1;
  gwindow0 = 1;
  ghelp_popup = 1;
  gsave = 1;
  gbgd_save = 0;
  kept_colour_at_launch();
  gauto_helpk = -1;
  gfull_screenk = gsoundk = gwindowk = ghelp_popupk = gsavek = gbgd_savek = 0;
  set_refresh_rate(0);
}

}  // namespace game

#include "app/help_commands.h"

#include "state/game_state.h"
#include "app/key_commands.h"
#include "app/library_commands.h"
#include "boxes/boxes.h"
#include "kit/kit.h"
#include "model/board.h"
#include "screens/help_pages.h"

namespace game {

namespace {

constexpr int kTablePage = 0;
constexpr int kBoxPage = 1;
constexpr int kKillPage = 4;

// "-" is Esc on the table's page (the quit pop-up over help). On the box and library pages it
// goes back to the table without asking; from the box page with the box's loose pieces shown.
void escape_row(int page) {
  if (page == kTablePage) {
    key_command_of_row(kit::KEY_ESCAPE);
    return;
  }
  if (page == kBoxPage) box_visible();
  gstate = kStateJigsaw;
}

// J on the table's page and S on the table's and the box's pages go back to the screen behind.
bool returns_to_screen(char letter, int page) {
  return (letter == 'J' && page == kTablePage) || (letter == 'S' && (page == kTablePage || page == kBoxPage));
}

}  // namespace

void help() {
  help_display();
  if (gleft_click != 1) return;
  const char letter = help_row_under_pointer();
  if (letter == 0) return;  // left for the main loop, which closes help
  gleft_click = 0;
  help_row(letter);
}

void help_row(char letter) {
  const int page = help_page(gstate1);
  if (letter == '-') {
    escape_row(page);
    return;
  }
  if (letter == 'K' && page == kKillPage) {
    delete_k();  // the key would only leave help for the kill page; the row kills
    return;
  }
  key_command_of_row(letter == '=' ? int(kit::KEY_EQUALS) : letter);
  if (gstate == kStateHelp && returns_to_screen(letter, page)) gstate = gstate1;
}

}  // namespace game

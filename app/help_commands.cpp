#include "app/help_commands.h"

#include "app/key_commands.h"
#include "app/library_commands.h"
#include "model/board.h"
#include "screens/help_pages.h"
#include "screens/key_table.h"
#include "state/game_state.h"

namespace game {

namespace {

using key_table::kBoxPage;
using key_table::kKillPage;
using key_table::kTablePage;

// J on the table's page, S on the table's and the box's pages, and on the box's page B and the
// digits, which act on the box screen, go back to the screen behind.
bool returns_to_screen(char letter, int page) {
  const bool box_row = letter == 'B' || (letter >= '1' && letter <= '5');
  return (letter == 'J' && page == kTablePage) || (letter == 'S' && (page == kTablePage || page == kBoxPage)) ||
         (box_row && page == kBoxPage);
}

}  // namespace

bool help(const click_type& click) {
  help_display();
  if (click.left != 1) return false;
  const char letter = help_row_under_pointer();
  if (letter == 0) return false;  // left for the main loop, which closes help
  help_row(letter);
  return true;
}

void help_row(char letter) {
  const int page = help_page(gstate1);
  if (letter == 'K' && page == kKillPage) {
    kill_question();  // the key would only leave help for the kill page; the row asks to kill
    return;
  }
  // "-" is Esc: the quit pop-up over the table's page; from every other page back to the table
  // without asking, from the box's with the box's loose pieces shown.
  key_command_of_row(key_table::key_of(letter));
  if (gstate == game_state::help && returns_to_screen(letter, page)) gstate = gstate1;
}

}  // namespace game

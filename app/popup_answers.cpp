/*
 * Answers confirmation pop-ups: a table pairs each pop-up with the command that yes carries out,
 * and a click (pop_check) or the Y key (pop_yes) looks up the pop-up on show there. The size
 * question is settled apart, because its answer is a piece count rather than yes.
 */
#include "app/popup_answers.h"

#include <string>

#include "app/deal_commands.h"
#include "app/drop_commands.h"
#include "app/library_commands.h"
#include "app/recovery_commands.h"
#include "app/restore_commands.h"
#include "app/save_commands.h"
#include "app/show_commands.h"
#include "model/board.h"
#include "screens/popups.h"
#include "shell/end_program.h"
#include "state/game_state.h"

namespace game {

namespace {

struct answer_type {
  popup pop;
  void (*yes)();
};

// A pop-up missing from this table gets no answer here: pop_check leaves its click alone.
const answer_type kAnswers[] = {
    {popup::D, dont_look_first},
    {popup::Q, quick_pick},
    {popup::R, reload},
    {popup::fetch, fetch_working_on},
    {popup::K, delete_k},
    {popup::X, quit_game},
    {popup::leave_table, leave_table},
    {popup::easy_deal, very},
    {popup::replay, replay_show},
    {popup::replace_save, save_table},
    {popup::restore_table, bring_back_table},
};

const answer_type* answer_on_show() {
  for (const answer_type& a : kAnswers) {
    if (gpop == a.pop) return &a;
  }
  return nullptr;
}

}  // namespace

bool pop_check() {
  if (gpop == popup::sizes) {
    // A count of zero or less lets the dropped picture go.
    const int pieces = pointer_on_size();
    pop_down();
    if (pieces > 0) {
      cut_dropped(pieces);
    } else {
      forget_dropped();
    }
    return true;
  }
  const answer_type* a = answer_on_show();
  if (a == nullptr) return false;
  // Here the command runs while its pop-up is still up, whereas pop_yes closes the pop-up first.
  if (pointer_on_pop_yes()) a->yes();
  pop_down();
  return true;
}

void pop_yes() {
  const answer_type* a = answer_on_show();
  // The quit pop-up is skipped, so Y never quits.
  if (a == nullptr || gpop == popup::X) return;
  pop_down();
  a->yes();
}

}  // namespace game

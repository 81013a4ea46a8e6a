#include "app/popup_answers.h"

#include <string>

#include "app/deal_commands.h"
#include "app/drop_commands.h"
#include "app/library_commands.h"
#include "state/game_state.h"
#include "app/restore_commands.h"
#include "model/board.h"
#include "screens/popups.h"
#include "shell/end_program.h"

namespace game {

namespace {

struct answer_type {
  const char* letter;
  void (*yes)();
};

const answer_type kAnswers[] = {
    {"D", dont_look_first}, {"Q", quick_pick}, {"R", reload}, {"=", fetch_working_on}, {"K", delete_k},
    {"X", end_program},
};

const answer_type* answer_on_show() {
  for (const answer_type& a : kAnswers) {
    if (gpop == a.letter) return &a;
  }
  return nullptr;
}

}  // namespace

void pop_check() {
  if (gpop == kPopSizes) {
    gleft_click = 0;
    const int pieces = pointer_on_size();
    gpop = "";
    if (pieces > 0) {
      cut_dropped(pieces);
    } else {
      forget_dropped();
    }
    return;
  }
  const answer_type* a = answer_on_show();
  if (a == nullptr) return;
  gleft_click = 0;
  if (pointer_on_pop_yes()) a->yes();
  gpop = "";
}

void pop_yes() {
  const answer_type* a = answer_on_show();
  if (a == nullptr || gpop == "X") return;
  gpop = "";
  a->yes();
}

}  // namespace game

// The game's keys, written once: each row names a key, the screen it acts on, its action, and the
// text its row shows on each help page that lists it. The game runs a key by looking it up here
// and calling the routine it binds to the action (app/key_commands.cpp); the help pages' row
// letters, which the game makes clickable, and the texts the picture maker draws on them come from
// the same rows. Constants only: the game and the picture maker both include it.
#pragma once

#include <cstddef>
#include <iterator>

#include "kit/kit.h"

namespace key_table {

// ---------------------------------------------------------------- help pages

// The five help pages, in the order of their pictures "help0.png" to "help4.png".
inline constexpr int kTablePage = 0;
inline constexpr int kBoxPage = 1;
inline constexpr int kSavedPage = 2;
inline constexpr int kNewPage = 3;
inline constexpr int kKillPage = 4;
inline constexpr int kPageCount = 5;

// ---------------------------------------------------------------- rows

// Where a key acts. A key press runs the key's row for every state first, then its row for the
// screen on show (also while help is open over that screen), looked up after the first has run.
enum class acts_on { every_state, table, box, kill_pages };

// The screen whose own keys a help page lists: the saved jigsaws' and the new puzzles' pages have
// only the keys of every state.
inline constexpr acts_on kPageScreen[kPageCount] = {acts_on::table, acts_on::box, acts_on::every_state,
                                                    acts_on::every_state, acts_on::kill_pages};

// What a key does. The game binds one routine to each.
enum class action {
  // every state
  back_or_quit,    // back to the table from every other screen; on the table, the quit question
  previous_page,   // the library page before
  next_page,       // the library page after
  deal_unplayed,   // the question before dealing the next unplayed puzzle, or closing it
  large_or_small,  // the large or the small screen
  help,            // help over the screen, or back from it
  kill,            // the kill pages; on them, the question before killing the marked puzzles
  saved_jigsaws,   // the saved jigsaws' pages
  new_puzzle,      // the new puzzles' pages, or closing the question on show
  random_puzzle,   // the question before dealing a random puzzle, or closing it
  save,            // save this jigsaw
  window_or_full,  // a window or the full screen
  credits,         // the game's title and where its credits are
  yes,             // yes to the question on show
  help_anywhere,   // help over any screen, recording nothing
  display_mode,    // the display mode in use, in the message box
  control,         // Control held: a click turns a piece
  // the table
  show_or_hide_box,  // the pieces of the box of the digit
  replay,            // the third "7" in a row replays the show
  show_all,
  open_boxes,
  swatch,       // the colour swatch on or off
  border,       // the border pieces shown or hidden
  groups,       // the joined groups shown or hidden
  preferences,  // also on the box screen
  border_to_edges,
  place_piece_1,
  loose_pieces,  // the loose pieces shown or hidden
  preview,       // the preview picture on or off; also on the box screen
  restart,       // the question before dealing this puzzle again, or closing it
  tidy,
  straighten,
  easy_deal,
  hide_all,
  fetch,  // the question before fetching the jigsaw saved last, or closing it
  // the box screen
  open_box,  // the box of the digit
  previous_box,
  next_box,
  empty_box,
  shuffle,       // the loose pieces dealt out again
  box_to_table,  // back to the table with this box's pieces shown
  colour_match,
  hide_all_to_table,  // every piece hidden, back to the table
  // the kill pages
  mark_page,
  unmark_page,
  count  // the number of actions; no row has it
};

// A row's text on each help page (in page order); nullptr where the page does not list the key.
struct help_texts {
  const char* page[kPageCount];
};

struct key_row {
  int key;  // the virtual-key number: 'A' to 'Z', '0' to '9', or kit::Key
  acts_on where;
  action act;
  help_texts help = {};  // none: a key that no help page lists
};

inline constexpr const char* no = nullptr;
inline constexpr const char* kDeal = "Deal the next unplayed puzzle";
inline constexpr const char* kScreen = "Large or small screen";
inline constexpr const char* kClose = "Close this help";
inline constexpr const char* kKill = "Kill puzzles";
inline constexpr const char* kSaved = "Saved jigsaws";
inline constexpr const char* kNew = "New puzzle";
inline constexpr const char* kRandom = "Deal a random puzzle";
inline constexpr const char* kSave = "Save this jigsaw";
inline constexpr const char* kBack = "Back to the table";

// In the order of the help pages' rows: the first column top to bottom, then the second.
// Help texts: on the pages of the table, the boxes, the saved jigsaws, the new puzzles, the kills.
inline constexpr key_row kKeys[] = {
    {'A', acts_on::table, action::show_all, {"Show every piece"}},
    {'A', acts_on::kill_pages, action::mark_page, {no, no, no, no, "Mark every puzzle on this page"}},
    {'B', acts_on::table, action::open_boxes, {"Open the boxes"}},
    {'B', acts_on::box, action::shuffle, {no, "Shuffle the loose pieces"}},
    {'C', acts_on::table, action::swatch, {"Colour swatch on or off"}},
    {'D', acts_on::every_state, action::deal_unplayed, {kDeal, kDeal, kDeal, kDeal, kDeal}},
    {'E', acts_on::table, action::border, {"Show or hide the border"}},
    {'F', acts_on::every_state, action::large_or_small, {kScreen, kScreen, kScreen, kScreen, kScreen}},
    {'G', acts_on::table, action::groups, {"Show or hide joined groups"}},
    {'H', acts_on::every_state, action::help, {kClose, kClose, kClose, kClose, kClose}},
    {'I', acts_on::table, action::preferences, {"Preferences"}},
    {'I', acts_on::box, action::preferences, {no, "Preferences"}},
    {'J', acts_on::table, action::border_to_edges, {"Border pieces to the edges"}},
    {'J', acts_on::box, action::box_to_table},
    {'K', acts_on::every_state, action::kill, {kKill, kKill, kKill, kKill, "Kill the marked puzzles"}},
    {'L', acts_on::every_state, action::saved_jigsaws, {kSaved, kSaved, no, kSaved, kSaved}},
    {'M', acts_on::table, action::place_piece_1, {"Put piece 1 in its place"}},
    {'M', acts_on::box, action::colour_match, {no, "Fill this box by colour"}},
    {'N', acts_on::every_state, action::new_puzzle, {kNew, kNew, kNew, no, kNew}},
    {'O', acts_on::table, action::loose_pieces, {"Show or hide loose pieces"}},
    {kit::KEY_EQUALS, acts_on::table, action::fetch, {"Fetch the jigsaw saved last"}},
    {'P', acts_on::table, action::preview, {"Preview picture on or off"}},
    {'P', acts_on::box, action::preview, {no, "Preview picture on or off"}},
    {'Q', acts_on::every_state, action::random_puzzle, {kRandom, kRandom, kRandom, kRandom, kRandom}},
    {'R', acts_on::table, action::restart, {"Restart this puzzle"}},
    {'S', acts_on::every_state, action::save, {kSave, kSave, kSave, kSave, kSave}},
    {'T', acts_on::table, action::tidy, {"Tidy the pieces into rows"}},
    {'U', acts_on::table, action::straighten, {"Straighten every piece"}},
    {'U', acts_on::kill_pages, action::unmark_page, {no, no, no, no, "Unmark every puzzle on this page"}},
    {'V', acts_on::table, action::easy_deal, {"Easy deal: all but ten placed"}},
    {'W', acts_on::every_state, action::window_or_full, {"Window or full screen"}},
    {'X', acts_on::every_state, action::credits},
    {'Y', acts_on::every_state, action::yes},  // each question's picture says it
    {'Z', acts_on::table, action::hide_all, {"Hide every piece"}},
    {'Z', acts_on::box, action::hide_all_to_table, {no, "Hide every piece"}},
    {'0', acts_on::box, action::empty_box, {no, "Empty this box"}},
    {'1', acts_on::table, action::show_or_hide_box, {"Show or hide box 1"}},
    {'2', acts_on::table, action::show_or_hide_box, {"Show or hide box 2"}},
    {'3', acts_on::table, action::show_or_hide_box, {"Show or hide box 3"}},
    {'4', acts_on::table, action::show_or_hide_box, {"Show or hide box 4"}},
    {'5', acts_on::table, action::show_or_hide_box, {"Show or hide box 5"}},
    {'1', acts_on::box, action::open_box, {no, "Open box 1"}},
    {'2', acts_on::box, action::open_box, {no, "Open box 2"}},
    {'3', acts_on::box, action::open_box, {no, "Open box 3"}},
    {'4', acts_on::box, action::open_box, {no, "Open box 4"}},
    {'5', acts_on::box, action::open_box, {no, "Open box 5"}},
    {'7', acts_on::table, action::replay},
    {kit::KEY_ESCAPE,
     acts_on::every_state,
     action::back_or_quit,
     {"Quit the game", "This box's pieces to the table", kBack, kBack, kBack}},
    // F1 opens help like H; Control held turns a piece with a click; the arrows turn the library
    // pages and, on the box screen, the boxes.
    {kit::KEY_F1, acts_on::every_state, action::help_anywhere},
    {kit::KEY_F2, acts_on::every_state, action::display_mode},
    {kit::KEY_LCONTROL, acts_on::every_state, action::control},
    {kit::KEY_RCONTROL, acts_on::every_state, action::control},
    {kit::KEY_LEFT, acts_on::every_state, action::previous_page},
    {kit::KEY_RIGHT, acts_on::every_state, action::next_page},
    {kit::KEY_LEFT, acts_on::box, action::previous_box},
    {kit::KEY_DOWN, acts_on::box, action::previous_box},
    {kit::KEY_RIGHT, acts_on::box, action::next_box},
    {kit::KEY_UP, acts_on::box, action::next_box},
};

// The row of a key where it acts; nullptr when the key does nothing there.
constexpr const key_row* find_row(int key, acts_on where) {
  for (const key_row& row : kKeys) {
    if (row.key == key && row.where == where) return &row;
  }
  return nullptr;
}

// ---------------------------------------------------------------- row letters

// A key's letter on the help pages: the key's own character, "=" for the equals key, "-" for Esc.
constexpr char letter_of(int key) { return key == kit::KEY_ESCAPE ? '-' : key == kit::KEY_EQUALS ? '=' : char(key); }

// The key of a help page's letter.
constexpr int key_of(char letter) {
  return letter == '-' ? int(kit::KEY_ESCAPE) : letter == '=' ? int(kit::KEY_EQUALS) : int(letter);
}

// A page's rows as letters, in row order.
struct page_letters {
  char text[std::size(kKeys) + 1];
};

constexpr page_letters letters_of(int page) {
  page_letters letters{};
  std::size_t n = 0;
  for (const key_row& row : kKeys) {
    if (row.help.page[page] != nullptr) letters.text[n++] = letter_of(row.key);
  }
  return letters;
}

inline constexpr page_letters kPageLetters[kPageCount] = {
    letters_of(kTablePage), letters_of(kBoxPage), letters_of(kSavedPage), letters_of(kNewPage), letters_of(kKillPage)};

// ---------------------------------------------------------------- checks

// One routine per key and screen.
constexpr bool one_row_per_key_and_screen() {
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    for (std::size_t j = i + 1; j < std::size(kKeys); ++j) {
      if (kKeys[i].key == kKeys[j].key && kKeys[i].where == kKeys[j].where) return false;
    }
  }
  return true;
}
static_assert(one_row_per_key_and_screen(), "a key has two rows for one screen");

// Every row a help page lists is a key the game answers on that page's screen: a key of every
// state, or one of that screen's own; and no page lists a key twice.
constexpr bool pages_list_what_their_screens_answer() {
  for (int page = 0; page < kPageCount; ++page) {
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
      if (kKeys[i].help.page[page] == nullptr) continue;
      if (kKeys[i].where != acts_on::every_state && kKeys[i].where != kPageScreen[page]) return false;
      for (std::size_t j = i + 1; j < std::size(kKeys); ++j) {
        if (kKeys[j].key == kKeys[i].key && kKeys[j].help.page[page] != nullptr) return false;
      }
    }
  }
  return true;
}
static_assert(pages_list_what_their_screens_answer(),
              "a help page lists a key twice or one its screen does not answer");

}  // namespace key_table

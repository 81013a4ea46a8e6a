// Crash recovery: while the table holds unsaved progress it is kept in the recovery record
// (saves/recovery_record.h) a few seconds after it last changed, and the record goes once the work
// is saved or given up; a record left by a game that did not end cleanly is offered back at the
// next start.
#pragma once

namespace game {

// How long the table stands still before it is recorded, in milliseconds.
inline constexpr int kRecordDelay = 3000;

// No record found, written or waiting: the state of launch.
void recovery_at_launch();
// Start-up, once the library is known: a record left by the last game waits to be offered after
// the opening show when it is whole and its puzzle is still in the library; otherwise it is
// removed, and the player is told why once the opening show is over.
void find_recovery_record();
// Each pass: once the opening show is over and no other question is on show, the record found at
// start-up is offered (popup::restore_table), or the word on a refused one given; the question
// gone without yes, the record is removed.
void offer_recovered_table();
// Yes to that question: the table exactly as the record holds it, a table with unsaved progress.
void bring_back_table();
// Before the loop waits: the record written when the table with unsaved progress has stood still
// for kRecordDelay, and removed when there is no unsaved progress left. busy: something on screen
// changes with time, and the loop wakes at every tick anyway; the record waits until it settles.
// Returns how many milliseconds the wait may last before the record falls due, -1 for no limit:
// a still table, recorded or with nothing to record, sleeps until input comes.
int keep_recovery_record(bool busy);
// The player quits through the quit question or the window's close question, told that nothing
// is saved: this game's record goes, and the game ends.
void quit_game();

}  // namespace game

// The recovery record: the table in play, kept while it holds unsaved progress in one file beside
// the player's other state ($XDG_STATE_HOME/kovrune/), so that a game that ends without putting
// the table away (a crash, a power cut, a killed session) can offer it back at the next start. Its
// first line names the puzzle; the lines after it are the table in the saved jigsaw's state format
// (saves/save_format.h). It is none of the saved jigsaws: it lives apart from them, and only the
// routines here read or write it.
#pragma once

#include <string>

#include "saves/save_format.h"

namespace game {

// The record's folder: $XDG_STATE_HOME/kovrune/ (XDG_STATE_HOME when it is an absolute path, else
// ~/.local/state), ending in "/"; "" when there is no home folder either.
std::string recovery_folder();
// The record's file in grecovery_dir; "" when there is no such folder.
std::string recovery_record_file();
// Writes the table in play as the record, whole or not at all and private to the player (the
// folder made 0700 when missing, the file 0600). False when it could not be written; an old
// record then stays as it was.
bool write_recovery_record();
// Reads the record and checks it against its puzzle's folder as it is now: name receives the
// puzzle, saved the table. False with the reason in problem when there is no record, it cannot be
// read, names no puzzle of the library, or does not hold a table of its puzzle.
bool read_recovery_record(std::string& name, saved_jigsaw& saved, std::string& problem);
// Removes the record; true when none is left.
bool remove_recovery_record();

}  // namespace game

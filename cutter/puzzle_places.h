// Where puzzles live: the data folder that ships with the game, and the player's own library,
// where the game and kovrune-cut put the puzzles a player cuts from their own pictures.
#pragma once

#include <string>
#include <vector>

namespace cut {

// The places the data folder is looked for, from the folder of the running program, each ending
// in "/": beside it (the build tree), in the share folder of its prefix (cmake --install: bin/
// and share/kovrune/data), and in the share folder for games (the Debian package: /usr/games
// and /usr/share/games/kovrune). Worked out when the program runs, so that one build serves
// every layout.
std::vector<std::string> data_folder_places();
// The first of them that exists; "" when none does.
std::string find_data_folder();

// The player's own puzzles: $XDG_DATA_HOME/kovrune/jigsaws/ (XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share), ending in "/"; "" when there is no home folder either.
std::string own_library();

// The picture's file name made fit to end a puzzle's name: its ASCII letters (in lower case),
// digits and "_", every other run of characters one "_", no "_" at either end, at most 40
// characters; "picture" when nothing is left. Only the file's own name counts, never a folder
// above it, and the result never holds "/", "." or anything else that can act as a path.
std::string safe_name(const std::string& picture_path);

// A name for a new puzzle: the first four-digit number from 0001 up that begins no name in any of
// the folders, followed by tail. "" when every number is taken.
std::string fresh_puzzle_name(const std::string& tail, const std::vector<std::string>& folders);

// A name for a new puzzle of the picture in library (ending in "/"), which is made when missing:
// the picture's safe name behind a number that begins no name in library nor in the other
// folders. "" with a reason when there is no library or no free number.
std::string new_puzzle_name(const std::string& library, const std::string& picture,
                            const std::vector<std::string>& others, std::string& error);

// Makes the folder and every missing level above it; the levels it makes are the player's alone
// (0700). False with a reason when the folder is not there afterwards.
bool make_folder(const std::string& path, std::string& error);

}  // namespace cut

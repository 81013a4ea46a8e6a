// The names of the files in the player's save folder (gsave_dir): the game's own files, and the
// endings of each saved jigsaw's pair, its state file name + ".txt" and its thumbnail
// name + ".png". Written here once, below everything that names them: the saves, the preferences,
// the library and the cutter, which must never give a puzzle a name whose saved files would be
// one of the game's own (reserved_name, model/puzzle_format.h).
#pragma once

namespace game {

inline constexpr char kWorkingOnFile[] = "working_on.txt";  // the name of the puzzle saved last
inline constexpr char kPreferFile[] = "prefer.txt";         // the preferences
inline constexpr char kRefreshFile[] = "refresh.txt";       // a refresh rate to force
// The commit record of a saved jigsaw's pair while it is replaced or removed (kit::FileGroup): it
// names the new files and the files to go, so that the next start completes a change that a kill
// cut short.
inline constexpr char kCommitFile[] = "commit.txt";
inline constexpr const char* kGameFiles[] = {kWorkingOnFile, kPreferFile, kRefreshFile, kCommitFile};

inline constexpr char kStateEnding[] = ".txt";
inline constexpr char kThumbnailEnding[] = ".png";

}  // namespace game

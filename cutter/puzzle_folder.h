// Writing a cut puzzle in the game's folder format, whole or not at all.
#pragma once

#include <atomic>
#include <string>

#include "cutter/labels.h"
#include "cutter/photo.h"
#include "kit/kit.h"
#include "model/puzzle_format.h"

namespace cut {

// pieces.txt (rows, columns, the grid cell's width and height, then home x and y of every piece
// and the table colour), 1.png ... N.png (each piece with its rim on pure black, cropped to its
// pixels plus a black border of one pixel) and tn.png, into the existing folder dir. picture is
// already lifted off pure black. The pictures are written at the zlib level compression (0 to 9).
// progress is asked before every piece.
bool write_puzzle(const std::string& dir, const kit::Pixmap& picture, const Grid& grid, const LabelMap& labels,
                  Rgb background, int compression, const Progress& progress, std::string& error);

// The output folder is made under a temporary name beside out (".NAME.cutting-PID") and renamed
// into place at the end, so a failed or interrupted cut leaves nothing half-made.
//
// What out may be: missing, an empty folder, or, with force, a puzzle folder that kovrune-cut made
// (pieces.txt and nothing but the files a cut writes). Never a folder that holds the photograph,
// at any depth. begin_output checks that, removes the stale work folders beside out
// (remove_stale_work_folders), and makes the temporary folder, stamped and locked for the cut's
// life.
bool begin_output(const std::string& out, const std::string& photo, bool force, std::string& temp, std::string& error);
// Puts the finished temporary folder at out, replacing the puzzle folder that was there (checked
// again, since the cut took a while).
bool finish_output(const std::string& temp, const std::string& out, const std::string& photo, std::string& error);
// Removes the temporary folder after a failure.
void abandon_output(const std::string& temp);
// Removes the work folders in parent that cuts killed outright left (a signal that cannot be
// caught, a power cut). A cut writes a stamp file into each of its work folders before anything
// else and holds a lock (flock) on it for as long as it works there, so a work folder is stale
// when it bears the stamp (a plain file, not a link) and its lock can be taken: never the folder of
// a cut at work, whichever program or process namespace runs it, and never a folder that only
// bears such a name. In a stale one only the files a cut writes are removed. Costs one listing of
// parent.
void remove_stale_work_folders(const std::string& parent);

// Set from a signal handler to the number of the signal that asks the cut to stop (0: none). The
// cut looks at it between steps, between pieces, every few rows of the photograph's decode and
// every block of it read, and then fails, leaving nothing behind. Lock-free, so that a signal
// handler may set it, and atomic, so that a cut on another thread sees it.
extern std::atomic<int> gstop_signal;
// True, with the reason, once a signal has asked the cut to stop or progress (asked here, when
// given, with how far the work has come, 0 to 1) says it should.
bool stop_requested(const Progress& progress, double done, std::string& error);

}  // namespace cut

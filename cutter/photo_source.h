// What a puzzle was cut from: the record a cut leaves in its folder (game::cut_source, the
// folder's "source.txt"), by which the same photograph dropped again for the same number of
// pieces is known and its puzzle dealt again instead of cut a second time.
#pragma once

#include <string>

#include "cutter/photo.h"
#include "model/puzzle_format.h"

namespace cut {

// The photograph's length and a hash of its bytes, read once through, with the pieces asked for.
// progress is asked every megabyte. False with a reason when the file cannot be read whole, or
// progress asked to stop.
bool fingerprint_photo(const std::string& path, int pieces, game::cut_source& source, const Progress& progress,
                       std::string& error);

// The first puzzle of the library (a folder ending in "/"), in name order, whose record says it
// was cut from a photograph of the same length and hash into the same number of pieces asked
// for; "" when none was. A folder without a record, or without "pieces.txt", is never one.
// progress is asked every 64 folders; "" when it asked to stop.
std::string puzzle_cut_from(const std::string& library, const game::cut_source& source, const Progress& progress = {});

}  // namespace cut

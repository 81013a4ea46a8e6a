// What the kit's file writers share (inside the kit only): every file is written to a temporary
// file beside it and put in its place only once it is complete, so that a crash, a full disk or a
// failed write never leaves half a file where the old one was.
#pragma once

#include <cstdio>
#include <string>

namespace kit::internal {

// Opens a new, empty temporary file in path's folder, with the mode that access (kit::FileAccess)
// gives; nullptr when none can be made or when path names something that is not a file (a
// folder, a device). temporary receives its path.
FILE* OpenTemporary(const std::string& path, int access, std::string& temporary);
// Finishes the temporary file: when written is true and every byte could be stored, it is
// flushed (for the player's own files also to the disk), closed and renamed over path, or held
// back for the rename while a FileGroup lives; otherwise it is closed and removed, and any old
// file at path stays as it was. True when path now holds the new file, or it is held.
bool FinishTemporary(FILE* file, const std::string& temporary, const std::string& path, int access, bool written);

}  // namespace kit::internal

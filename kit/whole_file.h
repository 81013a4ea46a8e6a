// What the kit's file writers share (inside the kit only): every file is written to a temporary
// file beside it and put in its place only once it is complete, so that a crash, a full disk or a
// failed write never leaves half a file where the old one was.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kit::internal {

// Opens a new, empty temporary file in path's folder, with the mode that access (kit::FileAccess)
// gives; nullptr when none can be made or when path names something that is not a file (a
// folder, a device). temporary receives its path. Its name is short and hidden (".PID.SERIAL.part"),
// so that a file whose own name is as long as a name can be still gets one.
FILE* OpenTemporary(const std::string& path, int access, std::string& temporary);
// Finishes the temporary file: when written is true and every byte could be stored, it is
// flushed (for the player's own files also to the disk), closed and renamed over path, or held
// back for the rename while a FileGroup of this thread lives; otherwise it is closed and removed,
// and any old file at path stays as it was. True when path now holds the new file, or it is held.
bool FinishTemporary(FILE* file, const std::string& temporary, const std::string& path, int access, bool written);

// A file written whole and flushed, waiting in its temporary file to take its place.
struct HeldFile {
  std::string temporary;
  std::string path;
  int access = 0;
  int64_t size = 0;  // its length in bytes
};
// The files held by the FileGroup that this thread made and that lives, or nullptr. Each thread
// has its own, so that a file another thread writes meanwhile is never taken into the group.
std::vector<HeldFile>*& HeldFiles();

// Whether the kit may still change what the disk holds (a rename, a removal): true but after a
// test's simulated kill (KillAfterDiskChangesForTest), from when on nothing more changes, as in a
// program killed at that moment. Each call that returns true counts as one change.
bool MayChangeDisk();
// Whether files are flushed to the disk (SetSyncForTest).
bool SyncToDisk();
// Flushes to the disk the folder entries of the folder that holds path, which a rename or a
// removal changed.
void SyncFolderOf(const std::string& path);

}  // namespace kit::internal

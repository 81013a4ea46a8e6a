// A lock (flock) on a file held by another process, as a program at work holds it, for as long as
// the HeldLock lives: what the program under test sees of a live program sharing its folders.
//
//   fixture::HeldLock live(folder + "/stamp");  // returns once the other process holds it
//   ...                                        // the lock cannot be taken here
#pragma once

#include <sys/types.h>

#include <string>

namespace fixture {

class HeldLock {
 public:
  explicit HeldLock(const std::string& path);
  // Lets the lock go and waits for the process holding it to end.
  ~HeldLock();
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  // Whether the other process holds the lock.
  bool held() const { return held_; }

 private:
  pid_t holder_ = -1;
  int let_go_ = -1;  // the write end of the pipe the holder waits on
  bool held_ = false;
};

}  // namespace fixture

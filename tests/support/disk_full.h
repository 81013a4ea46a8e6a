// A full disk, as far as this process is concerned: while a DiskFull lives, no file can grow past
// a few bytes (writes beyond fail as they do on a full disk), so a test can see what a writer
// leaves behind when it runs out of room. Files already there can still be read and renamed.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace fixture {

class DiskFull {
 public:
  explicit DiskFull(rlim_t room = 8) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
    rlimit limit = old_;
    limit.rlim_cur = room;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~DiskFull() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }
  DiskFull(const DiskFull&) = delete;
  DiskFull& operator=(const DiskFull&) = delete;

 private:
  rlimit old_{};
  void (*old_handler_)(int) = SIG_DFL;
};

}  // namespace fixture

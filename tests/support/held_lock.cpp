#include "support/held_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fixture {

HeldLock::HeldLock(const std::string& path) {
  int locked[2], let_go[2];  // the holder says it holds the lock; the test lets it go
  if (pipe(locked) != 0) return;
  if (pipe(let_go) != 0) {
    close(locked[0]);
    close(locked[1]);
    return;
  }
  holder_ = fork();
  if (holder_ == 0) {
    close(locked[0]);
    close(let_go[1]);  // so that the read below ends also when the test process ends
    const int fd = open(path.c_str(), O_RDONLY);
    const char held = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    (void)!write(locked[1], &held, 1);
    char c = 0;
    (void)!read(let_go[0], &c, 1);
    _exit(0);
  }
  close(locked[1]);
  close(let_go[0]);
  let_go_ = let_go[1];
  char held = 'n';
  held_ = holder_ > 0 && read(locked[0], &held, 1) == 1 && held == 'y';
  close(locked[0]);
}

HeldLock::~HeldLock() {
  if (let_go_ >= 0) close(let_go_);  // the holder's read ends
  int status = 0;
  if (holder_ > 0) waitpid(holder_, &status, 0);
}

}  // namespace fixture

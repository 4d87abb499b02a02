#include "platform/ExitDeadline.h"

#include <cstdio>
#include <cstdlib>

ExitDeadline::ExitDeadline(std::chrono::milliseconds timeout, int exitCode)
    : Watcher([this, timeout, exitCode] {
          std::unique_lock lock(Mutex);
          if (Met.wait_for(lock, timeout, [this] { return Done; }))
              return;
          // The main thread is stuck where no destructor can run: end here,
          // with what was written so far.
          std::fflush(nullptr);
          std::_Exit(exitCode);
      })
{
}

ExitDeadline::~ExitDeadline()
{
    {
        const std::lock_guard lock(Mutex);
        Done = true;
    }
    Met.notify_all();
    Watcher.join();
}

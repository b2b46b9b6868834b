/*
 * Runs a script fed from standard input inside a local Qt event loop. A socket notifier reads
 * whatever bytes are ready, and ScriptLineFeed splits them into lines and runs them. The loop
 * exits with 0 once input has ended and the feed is idle, or with 1 at the first invalid line.
 */
#include "platform/live_script.h"

#include <unistd.h>

#include <QEventLoop>
#include <QSocketNotifier>
#include <cerrno>

#include "app/script_line_feed.h"

namespace ardvane {

int LiveScript::Run() {
  QEventLoop loop;
  int status = 0;
  bool input_ended = false;
  ScriptLineFeed feed(run_line_, [this, &status](const std::string& error) {
    // An empty error means the line was accepted. Any other sets status, which makes the read
    // handler leave the loop.
    if (error.empty()) return true;
    errors_ << error << std::endl;
    status = 1;
    return false;
  });
  // The last line may end after the input did (a wait).
  feed.SetIdleHandler([&] {
    // This covers a final line that finishes after end of input, when no further read event would
    // come to exit the loop.
    if (input_ended) loop.exit(status);
  });
  QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
    char buffer[4096];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count > 0) {
      feed.Receive(std::string_view(buffer, static_cast<std::size_t>(count)));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      notifier.setEnabled(false);
      input_ended = true;
      feed.End();
    }
    if (status != 0 || (input_ended && feed.Idle())) loop.exit(status);
  });
  return loop.exec();
}

}  // namespace ardvane

#pragma once
// Waits for the main menu's first paint, when the menu has been shown and
// activated and stands on the screen; then writes the milliseconds since
// main() began, as a line, to descriptor 3 when the parent handed a pipe
// there, so that the parent can time the start including loading the
// program, and ends the message loop. Started by hand, descriptor 3 is
// whatever the program opened itself (on X11 its display connection), and
// nothing is written.
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "app/Prepare.h"
#include "screens/uMenu.h"
#include "toolkit/Toolkit.h"

class MenuShown : public QObject {
 public:
  // Asked before the application opens anything, so that descriptor 3 is still the parent's.
  static bool ParentListens() {
    struct stat st {};
    return fstat(kReportFd, &st) == 0 && S_ISFIFO(st.st_mode);
  }

  MenuShown(const QElapsedTimer& sinceMain, bool report) : sinceMain_(sinceMain), report_(report) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!done_ && event->type() == QEvent::Paint) {
      done_ = true;
      char line[32];
      const int n = std::snprintf(line, sizeof line, "%.3f\n", sinceMain_.nsecsElapsed() / 1e6);
      if (report_ && write(kReportFd, line, static_cast<size_t>(n)) < 0) {
        // The parent has gone: nobody listens.
      }
      toolkit::Application()->Terminate();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static constexpr int kReportFd = 3;
  const QElapsedTimer& sinceMain_;
  const bool report_;
  bool done_ = false;
};

// Zorvik's application prepared as the program prepares it, started without a
// test file as from the desktop, and run until the main menu's first paint.
inline int RunUntilMenuShown(char** argv, const QElapsedTimer& sinceMain) {
  const bool report = MenuShown::ParentListens();
  int appArgc = 1;
  toolkit::TApplication app(appArgc, argv);
  PrepareApplication(app);
  MenuShown shown(sinceMain, report);
  if (fMenu) fMenu->installEventFilter(&shown);
  return app.Run();
}

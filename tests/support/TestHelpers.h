#pragma once

#include <QString>

#include <functional>

class QImage;
class QWidget;

namespace qmtest {

// Runs the event loop until `condition` holds or `timeoutMs` passes; true when it held.
[[nodiscard]] bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);

// Runs the main loop until a call queued behind every call queued so far has run: a
// request that a screen sends "right after" a tap, a queued redisplay, an answer that
// comes "on a later pass of the loop"; objects deleted later by then are gone too.
[[nodiscard]] bool runQueuedCalls(int timeoutMs = 5000);

// Screenshots are written only when the environment variable QM_SCREENSHOTS is set
// (`QM_SCREENSHOTS=1 scripts/test`), for a person to look at; a test asserts what a
// screen shows by reading it, never by the file.
[[nodiscard]] bool screenshotsWanted();

// When screenshots are wanted, lays out `widget`'s window and runs the calls queued on the
// main loop (twice: a layout may queue another), then saves what `widget` shows as
// <build folder>/screenshots/<name>.png and returns the file's path; a file that cannot
// be written fails the test. Otherwise writes nothing and returns an empty path.
// Characters other than letters, digits, "-", "_" and "." in `name` become "_".
QString saveScreenshot(QWidget *widget, const QString &name);

// Saves an image drawn by the test the same way; the path, or empty when nothing was written.
QString saveImage(const QImage &image, const QString &name);

} // namespace qmtest

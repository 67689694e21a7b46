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

// Saves what `widget` shows as <build folder>/screenshots/<name>.png and returns
// the file's path (empty when it could not be written). Characters other than
// letters, digits, "-", "_" and "." in `name` become "_".
QString saveScreenshot(QWidget *widget, const QString &name);

// Saves an image drawn by the test the same way; true when it was written.
bool saveImage(const QImage &image, const QString &name);

} // namespace qmtest

#include "tests/support/TestHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <memory>

namespace qmtest {
namespace {

// The file for `name` under <build folder>/screenshots, the folder made on
// the way; empty when it cannot be made.
QString screenshotPath(const QString &name)
{
    static const QRegularExpression kUnsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString fileName = QString(name).replace(kUnsafe, QStringLiteral("_"));
    // A leading dot would hide the file or, as "..", leave the folder.
    if (fileName.isEmpty() || fileName.startsWith(QLatin1Char('.')))
        fileName.prepend(QLatin1Char('_'));
    QDir folder(QStringLiteral(QM_BUILD_DIR "/screenshots"));
    if (!folder.mkpath(QStringLiteral(".")))
        return {};
    return folder.filePath(fileName + QStringLiteral(".png"));
}

} // namespace

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool runQueuedCalls(int timeoutMs)
{
    // Shared: after a time-out the call may still run.
    const auto ran = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [ran] { *ran = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([ran] { return *ran; }, timeoutMs);
}

QString saveScreenshot(QWidget *widget, const QString &name)
{
    if (!widget)
        return {};
    const QString path = screenshotPath(name);
    return !path.isEmpty() && widget->grab().save(path, "PNG") ? path : QString();
}

bool saveImage(const QImage &image, const QString &name)
{
    const QString path = screenshotPath(name);
    return !path.isEmpty() && !image.isNull() && image.save(path, "PNG");
}

} // namespace qmtest

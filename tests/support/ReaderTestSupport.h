#pragma once

#include "Classes/Core/BaseUI/NavigationStackScreen.h"
#include "Classes/Core/RealTime/StockNewsRecord.h"
#include "Platform/Foundation/TestHooks.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/Web/WebView.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/AppTest.h"
#include "tests/support/PageScripts.h"
#include "tests/support/Waits.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/Security.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <memory>
#include <optional>

namespace stockdetail_test {

const QString kCode = QStringLiteral("SH600000");

// A news item of the stock's list whose full text is at `address`.
inline core::realtime::StockNewsRecord newsItemAt(const QString &address,
                                                  const QString &title = QStringLiteral("青禾电气发布公告"))
{
    core::realtime::StockNewsRecord item;
    item.title = title;
    item.source = QStringLiteral("澄岳财经报");
    item.date = QStringLiteral("20250303103000");
    item.context = address;
    return item;
}

// The ids of this process's threads, from the system's list (empty where there is none): a
// test sees a thread end without running the event loop.
inline QSet<QString> threadIds()
{
    const QStringList ids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(ids.cbegin(), ids.cend());
}

// The PDF view's tile threads running now (their workers name them).
inline int pdfTileThreads()
{
    int count = 0;
    for (const QString &id : threadIds()) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(id));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "pdf tiles")
            ++count;
    }
    return count;
}

// The PDF check programs this process runs now (its children of that name), as process ids.
inline QList<qint64> pdfCheckPrograms()
{
    QList<qint64> found;
    for (const QString &task : threadIds()) {
        QFile children(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &child : children.readAll().split(' ')) {
            const QByteArray pid = child.trimmed();
            QFile name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid)));
            // The system keeps the first 15 bytes of a program's name.
            if (!pid.isEmpty() && name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "quillmere-pdf-c")
                found.append(pid.toLongLong());
        }
    }
    return found;
}

// Whether every PDF view's worker has answered all it was asked, and the answers were taken.
inline bool pdfWorkDone()
{
    return foundation::TestHooks::pendingWork(foundation::TestHooks::kPendingPdfTiles) == 0;
}

// A phone window on show with a navigation controller around the screen under test,
// against the fixture's gateway.
class ReaderTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        qmtest::AppTest::SetUp();
        qmres::init();
        _window = std::make_unique<ui::Window>(ui::style::kDefaultScreenSize);
        _window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        _window.reset();
        flushDeletes();
        qmtest::AppTest::TearDown();
    }

    ui::Window &window() { return *_window; }

    // Shows `screen` as the root of a navigation controller in the window.
    void show(ui::ViewController *screen)
    {
        navigation = new core::baseui::NavigationStackScreen(screen);
        window().setRootViewController(navigation);
        QCoreApplication::processEvents();
    }

    QString stockName() { return gateway().market().find(kCode)->name; }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::optional<QVariant> evaluate(ui::WebView *view, const QString &script)
    {
        return qmtest::evaluateOnPage(*view, script);
    }

    QPointer<core::baseui::NavigationStackScreen> navigation;

private:
    std::unique_ptr<ui::Window> _window;
};

} // namespace stockdetail_test

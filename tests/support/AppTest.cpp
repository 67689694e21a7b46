#include "tests/support/AppTest.h"

#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/TestHooks.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>

namespace qmtest {

AppTest::AppTest() = default;

AppTest::~AppTest()
{
    restoreVariables();
}

void AppTest::SetUp()
{
    _home = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(_home->isValid()) << "cannot make a temporary home folder";
    _gateway = std::make_unique<gateway::Gateway>();
    _gateway->setTickInterval(0);
    ASSERT_TRUE(_gateway->listen()) << "the gateway cannot listen on loopback";
    setVariable("QUILLMERE_HOME", _home->path().toUtf8());
    setVariable("QUILLMERE_SERVER", _gateway->hostPort().toUtf8());
}

void AppTest::TearDown()
{
    _gateway.reset();
    // Sockets and sessions go with deleteLater; run those deletions now so the
    // next test starts clean.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Settings and cache copies still on their way to disk land in this test's home,
    // not in a folder made again after it is gone.
    foundation::UserDefaults::standard().synchronize();
    foundation::KeyedArchive::waitForPendingWrites();
    restoreVariables();
    foundation::TestHooks::clearTimeBounds();
    _home.reset();
}

QString AppTest::home() const
{
    return _home ? _home->path() : QString();
}

void AppTest::setVariable(const char *name, const QByteArray &value)
{
    _saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    qputenv(name, value);
}

void AppTest::restoreVariables()
{
    // Newest first, so a variable set twice ends with its first saved value.
    while (!_saved.isEmpty()) {
        const SavedVariable saved = _saved.takeLast();
        if (saved.wasSet)
            qputenv(saved.name, saved.value);
        else
            qunsetenv(saved.name);
    }
}

} // namespace qmtest

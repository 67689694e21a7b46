/*
 * Writes a trace of the walk to a file, one line per happening: gateway requests and websocket
 * frames, the app's finished network replies, machine timers, app websocket traffic and the
 * widgets on show. start() opens the file and connects the sources that exist from the outset.
 * watchSockets() can be called again and again to pick up sockets as they appear. Each line goes
 * through line(), which prefixes the current event number and phase and writes nothing while the
 * file is closed.
 */
#include "tests/app/monkey/Trace.h"

#include "tests/app/monkey/WalkClock.h"

#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Platform/Foundation/NetworkAccess.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "tools/gateway/Gateway.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWebSocket>
#include <QWidget>

namespace qmtest::monkey {

void Trace::start(const QString &path, gateway::Gateway &gateway)
{
    _file.setFileName(path);
    // When the file cannot be opened nothing is connected, and line() and watchSockets() then do
    // nothing.
    if (!_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // These connections use the file as context object, so Qt drops them when _file is destroyed.
    QObject::connect(&gateway, &gateway::Gateway::requestReceived, &_file, [this](const gateway::LoggedRequest &r) {
        line(QStringLiteral("gateway http %1 %2?%3").arg(QString::fromLatin1(r.method), r.path, r.query.toString()));
    });
    QObject::connect(&gateway, &gateway::Gateway::wsFrameReceived, &_file,
                     [this](const QString &frame) { line(QStringLiteral("gateway ws %1").arg(frame.left(120))); });
    QObject::connect(foundation::NetworkAccess::manager(), &QNetworkAccessManager::finished, &_file,
                     [this](QNetworkReply *reply) {
                         line(QStringLiteral("app http done %1 %2").arg(reply->url().path()).arg(int(reply->error())));
                     });
    WalkClock::instance()->setMachineTimerWatch([this](QObject *object, qint64 interval) {
        line(QStringLiteral("machine timer %1 %2 (%3)")
                 .arg(QString::fromLatin1(object->metaObject()->className()), object->objectName())
                 .arg(interval));
    });
}

void Trace::line(const QString &text)
{
    if (!_file.isOpen())
        return;
    // Example: with event 12 and phase "tap", a gateway websocket frame is written as "E12 tap:
    // gateway ws ..." and a newline, encoded as UTF-8.
    _file.write(QStringLiteral("E%1 %2: %3\n").arg(_event).arg(_phase, text).toUtf8());
}

void Trace::watchSockets(QObject *pushService)
{
    if (!_file.isOpen())
        return;
    QList<QWebSocket *> sockets = core::realtime::MarketDataStore::shareManager().findChildren<QWebSocket *>();
    if (pushService)
        sockets += pushService->findChildren<QWebSocket *>();
    for (QWebSocket *socket : sockets) {
        // _watched makes repeated calls connect each socket once. The destroyed handler takes the
        // socket out again, so a later socket at the same address is watched anew.
        if (_watched.contains(socket))
            continue;
        _watched.insert(socket);
        bool underPush = false;
        // A socket counts as push when pushService is among its ancestors, else as market; with no
        // push service o is never null inside the loop, so every socket is market.
        for (QObject *o = socket; o && !underPush; o = o->parent())
            underPush = o == pushService;
        const QString name = underPush ? QStringLiteral("push") : QStringLiteral("market");
        QObject::connect(socket, &QObject::destroyed, &_file, [this, socket] { _watched.remove(socket); });
        QObject::connect(socket, &QWebSocket::binaryMessageReceived, &_file, [this, name](const QByteArray &m) {
            line(QStringLiteral("app %1 got %2").arg(name, QString::fromUtf8(m.left(60))));
        });
        QObject::connect(socket, &QWebSocket::textMessageReceived, &_file, [this, name](const QString &m) {
            line(QStringLiteral("app %1 got text %2").arg(name, m.left(60)));
        });
        QObject::connect(socket, &QWebSocket::stateChanged, &_file, [this, name](QAbstractSocket::SocketState st) {
            line(QStringLiteral("app %1 state %2").arg(name).arg(int(st)));
        });
    }
}

void Trace::shows(const QList<QWidget *> &shown, const QWidget *window)
{
    for (QWidget *w : shown) {
        // Position is given in window coordinates; the text is up to 40 characters of a label's
        // text or a button's normal title, and empty for other widgets.
        const QRect at(w->mapTo(window, QPoint()), w->size());
        QString text;
        if (auto *label = qobject_cast<ui::Label *>(w))
            text = label->text().left(40);
        else if (auto *button = qobject_cast<ui::Button *>(w))
            text = button->title(ui::Button::State::Normal).left(40);
        line(QStringLiteral("shows %1 %2,%3 %4x%5 %6")
                 .arg(QString::fromLatin1(w->metaObject()->className()))
                 .arg(at.x())
                 .arg(at.y())
                 .arg(at.width())
                 .arg(at.height())
                 .arg(text));
    }
}

} // namespace qmtest::monkey

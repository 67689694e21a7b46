#pragma once

// The walk's wait for quiet: after every event the world outside (the in-process gateway,
// Qt's network thread, the kernel's socket queues) runs until everything the app asked is
// answered and every answer has been taken in. HTTP answers come one at a time in an order
// of the walk's own: the gateway holds every request but a picture's, and once all the app
// has sent is held and the rest is quiet, the one whose text comes first is let go, and the
// wait starts again. A marker request on the market socket is answered behind every reply
// and push sent before it. docs/testing.md ("The monkey") tells the whole of it.

#include <QList>
#include <QString>

#include <functional>

class QAbstractSocket;
class QObject;
namespace gateway { class Gateway; }

namespace qmtest::monkey {

class Trace;

// Pictures come from the gateway's "/img/" paths, over a network manager of their own:
// the gateway answers them at once.
[[nodiscard]] bool isPicture(const QString &path);

// Runs what is posted (deferred deletions too) without reading any socket.
void drainPosted();

class QuietWait {
public:
    struct World {
        gateway::Gateway &gateway;
        std::function<QObject *()> pushService;  // the app's push channel, or null
        Trace &trace;
        const int &event;                        // the walk's event number, for failures
        int markerQid;                           // an id no screen owns
        std::function<void(int ms)> clockMoved;  // told of each step reconnect() moves the clock
    };
    explicit QuietWait(World world);

    // Lets the outside run until the app and the gateway are quiet, then holds it again;
    // false (with a failure) if they never are.
    bool settle();
    // Until the market socket is open: the client's waits (a reopen, a token's retry) pass
    // on the walk's clock, a step at a time, each once the network is quiet.
    bool reconnect();

private:
    bool settleOutside();
    // Whether the marker frame can be answered: the socket is open and the gateway answers.
    [[nodiscard]] bool socketAnswers();
    bool marketRoundTrip();
    [[nodiscard]] QList<QAbstractSocket *> socketsToWatch();
    // Nothing is on its way between the app and the gateway (`busy` says what is).
    [[nodiscard]] bool outsideQuiet(QString *busy = nullptr);
    [[nodiscard]] bool networkQuiet();
    // Every request the app has sent over HTTP is held at the gateway, and the app's queue
    // sends no more before one is answered (`busy` says what is on its way).
    [[nodiscard]] bool httpHeld(QString *busy = nullptr);
    // Answers the held request whose text comes first; false if none is held.
    bool releaseFirstHeld();

    World _world;
};

} // namespace qmtest::monkey

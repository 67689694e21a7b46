#pragma once

#include <QByteArray>
#include <QThread>
#include <QUrl>

#include <atomic>

namespace qmtest {

// A plain HTTP server on a thread of its own, so that it keeps sending while the test's main
// thread is busy (the gateway runs on the main thread and would stall with it). A request for
// kRedirectPath gets a 307 to kBodyPath on the same connection; any other (kBodyPath) gets 200
// and `bodyBytes` bytes of 'x' with no declared length, sent as fast as the client takes them,
// the connection closed after. Any method, any request body.
class FloodServer {
public:
    static constexpr char kBodyPath[] = "/flood";
    static constexpr char kRedirectPath[] = "/redirect";

    explicit FloodServer(qint64 bodyBytes);
    ~FloodServer();
    FloodServer(const FloodServer &) = delete;
    FloodServer &operator=(const FloodServer &) = delete;

    [[nodiscard]] QUrl url(const char *path) const;
    // The body has begun to leave.
    [[nodiscard]] bool sending() const { return _state.sending; }
    // The whole body has left, or its client went away.
    [[nodiscard]] bool done() const { return _state.done; }
    // Bytes of the reply handed to the system so far, its head included.
    [[nodiscard]] qint64 bytesSent() const { return _state.sent; }

    struct State {
        qint64 bodyBytes = 0;
        std::atomic<bool> sending = false;
        std::atomic<bool> done = false;
        std::atomic<qint64> sent = 0;
    };

private:
    State _state;
    QThread _thread;
    quint16 _port = 0;
};

} // namespace qmtest

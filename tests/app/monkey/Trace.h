#pragma once

// QUILLMERE_MONKEY_TRACE=FILE: event by event, every request the gateway read, every
// message and reply that reached the app and in which phase of the event, the app's
// timers that fired on the machine's clock, and every widget on show with its place and
// text. Two traces of one seed show where and why two runs part. Off (and costing
// nothing) unless started.

#include <QFile>
#include <QList>
#include <QSet>
#include <QString>

class QObject;
class QWidget;
namespace gateway { class Gateway; }

namespace qmtest::monkey {

class Trace {
public:
    // `event`: the walk's event number, read at each line.
    explicit Trace(const int &event) : _event(event) {}

    void start(const QString &path, gateway::Gateway &gateway);
    void close() { _file.close(); }
    [[nodiscard]] bool isOn() const { return _file.isOpen(); }
    // Where in the event the lines that follow come from ("do", "react", "settle2", ...).
    void setPhase(const QString &phase) { _phase = phase; }

    void line(const QString &text);
    // Starts watching the market client's and the push channel's sockets not yet watched.
    void watchSockets(QObject *pushService);
    // Every widget of `shown`, in that order, with its place in `window` and its text.
    void shows(const QList<QWidget *> &shown, const QWidget *window);

private:
    const int &_event;
    QFile _file;
    QString _phase;
    QSet<QObject *> _watched;
};

} // namespace qmtest::monkey

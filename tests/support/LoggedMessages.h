#pragma once

// Collects what Qt logs while it lives: every message of the categories that start with a
// prefix (all of them by default), or only warnings and worse. One at a time: Qt has one
// message handler, and this one hands back the one before when it goes.
#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>

namespace qmtest {

class LoggedMessages {
public:
    enum class Kinds { All, WarningsAndWorse };

    explicit LoggedMessages(QByteArray categoryPrefix = {}, Kinds kinds = Kinds::All)
    {
        state() = State{std::move(categoryPrefix), kinds, {}};
        _previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            State &s = state();
            if (s.kinds == Kinds::WarningsAndWorse && (type == QtDebugMsg || type == QtInfoMsg))
                return;
            if (QByteArray(context.category ? context.category : "").startsWith(s.prefix))
                s.lines.append(text);
        });
    }
    ~LoggedMessages() { qInstallMessageHandler(_previous); }
    LoggedMessages(const LoggedMessages &) = delete;
    LoggedMessages &operator=(const LoggedMessages &) = delete;

    [[nodiscard]] QStringList lines() const { return state().lines; }
    [[nodiscard]] QString text() const { return state().lines.join(u'\n'); }

private:
    struct State {
        QByteArray prefix;
        Kinds kinds = Kinds::All;
        QStringList lines;
    };
    static State &state()
    {
        static State current;
        return current;
    }

    QtMessageHandler _previous = nullptr;
};

} // namespace qmtest

#pragma once

#include "Classes/Core/RealTime/QVNWebSocketMessage.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QString>

// The research data client. Only the analyst search's calls are here so far. Holds no
// state: every call builds one request and returns the HTTP client's signal.
class QVNAnalystViewModel {
public:
    QVNAnalystViewModel() = default;

    // GET "words" on the analyst API: "payload" is the hot-search items.
    [[nodiscard]] rx::Signal<QJsonObject> analystWords() const;
    // GET "analysts?keyword=K" on the analyst API; the keyword is one escaped query value.
    [[nodiscard]] rx::Signal<QJsonObject> searchAnalystKeyword(const QString &keyword) const;
    // The gateway's code lookup over HTTP, "kbspirit?input=I&output=json&token=T"; the
    // input is one escaped query value. The address is logged without its token.
    [[nodiscard]] rx::Signal<QVNWebSocketMessage> getStockF10SignalByiInput(const QString &input) const;

    // The lookup address of `input` (with the token), and the same for the log.
    [[nodiscard]] static QString lookupAddress(const QString &input, const QString &token);
};

#pragma once

#include <QHash>
#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace gateway {

class Gateway;
class MarketData;

// What the searches ask of the gateway:
//   market data  /kbspirit?input=I&count=N...   at most 20 rows ("DaiMa", "MingCheng",
//                "ShuXing") whose code, name or made-up pinyin initials match I; over
//                the WebSocket and over HTTP (with "token")
//   maker API    GET /main/themes                 {"payload":[{"theme":{...},"stock":{...}}]}
//                POST, DELETE /main/users/favorTheme  {"message":"ok"}
//                GET /main/api/news/search/<kw>   a bare JSON array of headlines
//                GET /main/webPower?newsId=ID     an HTML page
//   analyst API  GET /analyst/words               {"payload":[{"word","rtype","rid"}]}
//                GET /analyst/analysts?keyword=K  {"payload":[analysts whose name holds K]}
class SearchRoutes {
public:
    static constexpr int kMaxLookupRows = 20;
    static constexpr int kThemeCount = 120;
    // How many analysts there are (analystNames()).
    static constexpr int kAnalystCount = 12;

    explicit SearchRoutes(Gateway &gateway);

    // Every security the lookup knows: the market's, plus a STAR-market stock and two
    // B shares that the market does not quote.
    [[nodiscard]] QJsonArray lookupRows(const QString &input, int count) const;
    // The made-up pinyin initials of a name (lower case).
    [[nodiscard]] static QString initialsOf(const QString &name);
    // All themes, as GET "themes" lists them.
    [[nodiscard]] QJsonArray themes() const { return _themes; }
    [[nodiscard]] QJsonArray headlines(const QString &keyword) const;
    [[nodiscard]] QJsonArray analysts(const QString &keyword) const;
    [[nodiscard]] QJsonArray words() const;
    // The analysts' names; analyst i has the id "a" + i + 1 in three digits.
    [[nodiscard]] static const QStringList &analystNames();
    // The favorTheme codes sent so far, in order ("+B$1001" added, "-B$1001" removed).
    [[nodiscard]] QStringList themeFollowLog() const { return _followLog; }

    // Switches. A failing path prefix ("/main/themes") answers 500 {"message":"serverError"};
    // a message other than "ok" answers the favorTheme calls with it.
    void setFailingPath(const QString &prefix) { _failingPath = prefix; }
    void setReplyMessage(const QString &message) { _replyMessage = message; }
    // Holds back the replies to a search for exactly this text by `ms` (0 clears it): the
    // code lookup, over either transport, and the analysts' search.
    void setLookupDelay(const QString &input, int ms);
    [[nodiscard]] int lookupDelay(const QString &input) const { return _lookupDelays.value(input); }

private:
    void install();

    Gateway &_gateway;
    QJsonArray _themes;
    QStringList _followLog;
    QString _failingPath;
    QString _replyMessage = QStringLiteral("ok");
    QHash<QString, int> _lookupDelays;
};

} // namespace gateway

#pragma once

#include "tools/gateway/MarketBlocks.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace gateway {

class Gateway;

// The maker's lists of the Hong Kong, US and global pages and its IPO calendar:
//   GET /main/quotes?market=M&version=V  {"payload":{"list":{KEY:[{"obj","name"}…]}},"version":N}
//   GET /main/newStocks                  {"payload":{"currentWeek":[…],"lastWeek":[…],"nextWeek":[…]}}
// Every listed code is quoted by "/stkdata" (the securities below join the world ones).
class WorldLists {
public:
    static constexpr qint64 kDefaultVersion = 3;

    // What the app's screens show of the lists, which every list fills, so that a
    // newcomer meets no empty row: the Hong Kong and US pages show ten rows of each list,
    // and the full list behind a section's "more" holds more than its screen shows at
    // once (a phone's screen, 667 points high, shows 13 of its rows). The global page
    // shows a list whole, a row per icon of its section.
    static constexpr int kQuoteSectionRows = 10;
    static constexpr int kFullListScreenRows = 13;
    // The length of each Hong Kong and US list.
    static constexpr int kListLength = 20;
    static_assert(kListLength > kFullListScreenRows && kListLength >= kQuoteSectionRows);
    // The fewest records a list's quote reply brings for its screens to be full: one
    // more than the full list shows at once for a Hong Kong or US key, the icons of its
    // section on the global page ("MAIN" 6, "QQ" 9, "DZSP" 5, "RMB" 8, "WHSC" 7); 0 for
    // a key of no list.
    [[nodiscard]] static int rowsToFill(const QString &key);

    explicit WorldLists(Gateway &gateway);

    // Tiles, list members, indexes, commodities, rates and currencies.
    [[nodiscard]] static QList<WorldSecurity> securities();
    // The IPO calendar's stocks {eCode, name}, in the order the weeks list them.
    [[nodiscard]] static const QList<QPair<QString, QString>> &newStocks();
    // A market's lists ("HK": "AH", "HSI"; "US": "CN", "TECH", "DJ"; "HQ": "MAIN",
    // "QQ", "DZSP", "RMB", "WHSC"; nothing for another market). Each Hong Kong and US
    // list holds kListLength entries: hand-named ones first ("HSI" twelve, "AH" four, of
    // which HK00101 twice, "CN" and "TECH" three, "DJ" two), then members of its own
    // series (HK002nn, HK003nn, USCNnn, USTCnn, USDJnn from 01). "DZSP" holds six (one
    // past the page's icons).
    [[nodiscard]] QJsonObject lists(const QString &market) const;

    // The records of one week, Monday first, for the week holding `day` shifted by
    // `weekOffset` weeks. Stamps are UTC: a Beijing day d is (d − 1)T16:30:00.000Z.
    //   current week: Monday; Wednesday twice ("新股甲" then "新股乙"); Friday
    //   last week: Tuesday, Thursday
    //   next week: Monday, Thursday, and one whose date does not parse
    [[nodiscard]] QJsonArray week(int weekOffset) const;
    [[nodiscard]] static QString stampOf(const QDate &beijingDay);

    // Switches.
    void setVersion(qint64 version) { _version = version; }
    // Leaves this key out of every list reply (a null text: none).
    void setOmittedKey(const QString &key) { _omittedKey = key; }
    // Lists hold at most this many entries, their first ones (0: whole).
    void setListCut(int entries) { _listCut = entries; }
    // Replies carry no "list".
    void setListMissing(bool missing) { _listMissing = missing; }
    // "quotes" answers with this status and {"message":"serverError"} (0 serves again).
    void setQuotesFailStatus(int status) { _quotesFailStatus = status; }
    void setLastWeekMissing(bool missing) { _lastWeekMissing = missing; }
    void setNewStocksFailStatus(int status) { _newStocksFailStatus = status; }

private:
    // The day whose week is "currentWeek": the gateway's market day.
    [[nodiscard]] QDate day() const;

    Gateway &_gateway;

    qint64 _version = kDefaultVersion;
    QString _omittedKey;
    int _listCut = 0;
    bool _listMissing = false;
    int _quotesFailStatus = 0;
    bool _lastWeekMissing = false;
    int _newStocksFailStatus = 0;
};

} // namespace gateway

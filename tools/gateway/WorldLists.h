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

    explicit WorldLists(Gateway &gateway);

    // Tiles, list members, indexes, commodities, rates and currencies.
    [[nodiscard]] static QList<WorldSecurity> securities();
    // The IPO calendar's stocks {eCode, name}, in the order the weeks list them.
    [[nodiscard]] static const QList<QPair<QString, QString>> &newStocks();
    // A market's lists ("HK": "AH", "HSI"; "US": "CN", "TECH", "DJ"; "HQ": "MAIN",
    // "QQ", "DZSP", "RMB", "WHSC"; nothing for another market): "HSI" holds twelve
    // codes, "DZSP" six (one past the page's icons), "AH" names HK00101 twice.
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
    bool _listMissing = false;
    int _quotesFailStatus = 0;
    bool _lastWeekMissing = false;
    int _newStocksFailStatus = 0;
};

} // namespace gateway

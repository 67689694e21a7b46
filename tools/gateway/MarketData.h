#pragma once

#include "tools/gateway/Rng.h"
#include "tools/gateway/Security.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QStringList>

namespace gw {

// The made-up market: about two hundred A-share stocks and four indexes whose
// prices follow a random walk. Everything, names included, follows from the
// seed and the number of ticks, so two markets with one seed agree.
class MarketData
{
public:
    explicit MarketData(quint32 seed);

    const QList<Security> &securities() const { return _securities; }
    const Security *find(const QString &code) const;
    // One step of the trading day: every security that trades moves.
    void advance();
    int tickCount() const { return _ticks; }
    QString timeText() const;

    // "Obj" plus each of `fields` that this security has; unknown ones are left out.
    QJsonObject record(const Security &security, const QStringList &fields) const;
    // Every field the gateway knows for this security.
    QJsonObject fullRecord(const Security &security) const;

    static const QStringList &indexCodes();

private:
    void addIndexes();
    void addStocks();
    void addStock(const QString &code, const QString &name, double limitRatio);
    void addOrderBook(const Security &security, QJsonObject &record) const;
    double changeOver(const Security &security, int minutes) const;

    Rng _rng;
    QList<Security> _securities;
    QHash<QString, qsizetype> _byCode;
    int _ticks = 0;
};

} // namespace gw

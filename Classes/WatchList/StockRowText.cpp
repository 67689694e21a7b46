/*
 * Turns quote records into the texts and colours of a watch-list row and an index tile. row()
 * formats the price and change to two decimals, colours them by the change's sign, then lets a
 * suspension override both; tile() names three index codes and colours by the point change.
 * Neither touches a view.
 */
#include "Classes/WatchList/StockRowText.h"

namespace watchlist {

namespace row_text {

QString shownCode(const QString &code)
{
    // "SH" is tried before "SZ", and either may sit anywhere in the code, so "SZSH1" becomes "1"
    // and "HKSH1" also becomes "1".
    for (const QLatin1String market : {QLatin1String("SH"), QLatin1String("SZ")}) {
        const qsizetype at = code.indexOf(market);
        if (at >= 0)
            return code.mid(at + market.size());
    }
    return code;
}

StockRowTexts row(const core::realtime::StockQuoteRecord &record)
{
    StockRowTexts r;
    r.name = record.ZhongWenJianCheng();
    r.code = shownCode(record.Obj());
    r.price = QString::asprintf("%0.2f", record.ZuiXinJiaView().toDouble());
    // The sign test and the printed number both use the narrowed float, so they always agree.
    const float change = float(record.ZhangFuView().toDouble());
    if (change < 0) {
        r.change = QString::asprintf("%0.2f%%", double(change));
        r.colour = kFall;
    } else if (change > 0) {
        r.change = QString::asprintf("+%0.2f%%", double(change));
        r.colour = kRise;
    } else {
        r.change = QString::asprintf("%0.2f%%", double(change));
        r.colour = kFlat;
    }
    // Checked last so it overrides whichever sign branch ran: a suspended stock at -3% still shows
    // "停牌" in grey with price "--".
    if (record.ShiFouTingPai()) {
        r.change = QStringLiteral("停牌");
        r.colour = kFlat;
        r.price = QStringLiteral("--");
    }
    return r;
}

WatchIndexTileTexts tile(const core::realtime::CodeQuoteRecord &element)
{
    WatchIndexTileTexts t;
    if (element.Obj == QLatin1String("SH000001"))
        t.shortName = QStringLiteral("上证");
    else if (element.Obj == QLatin1String("SZ399006"))
        t.shortName = QStringLiteral("创业");
    else if (element.Obj == QLatin1String("SH000300"))
        t.shortName = QStringLiteral("沪深300");
    t.value = QString::asprintf("%0.2f", element.Data.ZuiXinJia().toDouble());
    const double percent = element.Data.ZhangFu().toDouble();
    // A ZhangDie of exactly 0 takes this else branch, so a flat index shows "+0.00%" in the rise
    // colour.
    if (element.Data.ZhangDie().toDouble() < 0) {
        t.colour = kFall;
        t.change = QString::asprintf("%0.2f%%", percent);
    } else {
        t.colour = kRise;
        t.change = QString::asprintf("+%0.2f%%", percent);
    }
    return t;
}

} // namespace row_text

} // namespace watchlist

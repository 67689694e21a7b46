#include "Classes/Market/MarketCellText.h"

#include <QJsonValue>

namespace market {

namespace cell_text {
namespace {

double number(QStringView text)
{
    return text.toDouble();
}

// A value that the gateway sends as a JSON number or as text.
double jsonNumber(const QJsonValue &value)
{
    return value.isString() ? value.toString().toDouble() : value.toDouble();
}

QString fixed(double value, int decimals)
{
    return QString::asprintf("%0.*f", decimals, value);
}

// "%0.2f%%" of a single-precision rate, "+" before it from zero up.
QString signedRate(float rate)
{
    return rate < 0 ? QString::asprintf("%0.2f%%", double(rate)) : QString::asprintf("+%0.2f%%", double(rate));
}

QColor threeWay(double value)
{
    if (value < 0)
        return kGreen;
    if (value > 0)
        return kRed;
    return kFlatGrey;
}

} // namespace

MarketRowTexts marketRow(const core::StockQuoteRecord &record, int formatType, double rateValue)
{
    const int decimals = formatType == 4 ? 4 : formatType == 3 ? 3 : 2;
    const float rate = float(rateValue);
    return {fixed(number(record.ZuiXinJiaView()), decimals), signedRate(rate), rate < 0 ? kGreen : kRed};
}

SectorRowTexts sectorRow(const core::StockQuoteRecord &record)
{
    const float change = float(number(record.ZhangFuView()));
    const QJsonObject lead = record.LingZhangGu();
    const float leadChange = float(jsonNumber(lead.value(QStringLiteral("ZhangFu"))));
    return {signedRate(change),
            change < 0 ? kGreen : kRed,
            lead.value(QStringLiteral("ZhongWenJianCheng")).toString(),
            signedRate(leadChange),
            fixed(jsonNumber(lead.value(QStringLiteral("ZuiXinJia"))), 2),
            leadChange < 0 ? kGreen : kRed};
}

IndexTileTexts indexTile(const core::StockQuoteRecord &record)
{
    const double change = number(record.ZhangDieView());
    const double rate = number(record.ZhangFuView());
    const bool down = change < 0;
    return {fixed(number(record.ZuiXinJiaView()), 2),
            down ? QString::asprintf("%0.2f   %0.2f%%", change, rate) : QString::asprintf("+%0.2f   +%0.2f%%", change, rate),
            down ? kTileGreen : kTileRed};
}

QString indexName(const QString &code)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("SH000001"), QStringLiteral("上证指数")}, {QStringLiteral("SH000300"), QStringLiteral("沪深300")},
        {QStringLiteral("SZ399001"), QStringLiteral("深证指数")}, {QStringLiteral("SZ399006"), QStringLiteral("创业板")},
        {QStringLiteral("SH000016"), QStringLiteral("上证50")},   {QStringLiteral("SH000905"), QStringLiteral("中证500")},
    };
    return names.value(code);
}

RankingRowTexts rankingRow(const core::StockQuoteRecord &record)
{
    const QString name = record.ZhongWenJianCheng();
    if (record.ShiFouTingPai())
        return {name, QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("停牌"), kFlatGrey};
    const double change = number(record.ZhangDieView());
    return {name, fixed(number(record.ZuiXinJiaView()), 3), fixed(change, 2),
            QString::asprintf("%0.2f%%", number(record.ZhangFuView())), threeWay(change)};
}

FiveMinuteRowTexts fiveMinRow(const core::StockQuoteRecord &record)
{
    const double fiveMin = number(record.FenZhongZhangFu5View());
    const QColor fiveMinColour = fiveMin < 0 ? kGreen : kRed;
    const QString name = record.ZhongWenJianCheng();
    if (record.ShiFouTingPai())
        return {name, QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("停牌"), kFlatGrey, fiveMinColour};
    const double rate = number(record.ZhangFuView());
    return {name, fixed(number(record.ZuiXinJiaView()), 2), fixed(fiveMin, 2), QString::asprintf("%0.2f%%", rate),
            threeWay(rate), fiveMinColour};
}

} // namespace cell_text

} // namespace market

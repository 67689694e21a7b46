/*
 * Turns quote records into the texts and colours of the market rows, sector rows, index tiles,
 * ranking rows and five-minute rows, returned as plain value structs. Each public function reads
 * display fields through core::baseui::decimalOfText, formats them with the private helpers fixed,
 * percent and signedRate, and then picks a colour. Most choices are two-way: red from zero up,
 * green below. threeWay adds a flat grey for exactly zero. The only state shared between calls is
 * the static index-name table, which is built on the first call.
 */
#include "Classes/Market/MarketCellText.h"

#include "Classes/Core/BaseUI/NumberGetter.h"

#include <QJsonValue>

#include <charconv>

namespace market {

namespace cell_text {
namespace {

// A value that the gateway sends as a JSON number or as text.
double jsonNumber(const QJsonValue &value)
{
    return value.isString() ? value.toString().toDouble() : value.toDouble();
}

// "%0.*f": std::to_chars rounds the exact binary value as printf does, without a format.
QString fixed(double value, int decimals)
{
    char text[64];
    // Fixed notation with a precision writes exactly `decimals` digits after the point; for
    // example, 3.14159 with 2 gives "3.14".
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // When the 64-byte buffer is too small for a very large magnitude, the same printf format is
    // used instead, so the text is never cut off.
    if (error != std::errc())
        return QString::asprintf("%0.*f", decimals, value);
    return QString::fromLatin1(text, end - text);
}

// "%0.2f%%".
QString percent(double value)
{
    return fixed(value, 2) + u'%';
}

// "%0.2f%%" of a single-precision rate, "+" before it from zero up.
QString signedRate(float value)
{
    // Zero counts as up, so 0 gives "+0.00%"; -1.5 gives "-1.50%", and its minus sign comes from
    // the number itself.
    return value < 0 ? percent(double(value)) : u'+' + percent(double(value));
}

// The other rows choose between two colours; here exactly zero gets the flat grey, and NaN also
// falls through to grey because both comparisons fail.
QColor threeWay(double value)
{
    if (value < 0)
        return kGreen;
    if (value > 0)
        return kRed;
    return kFlatGrey;
}

} // namespace

MarketRowTexts marketRow(const core::realtime::StockQuoteRecord &record, int formatType, double rateValue)
{
    // Type 4 gives 4 decimals and type 3 gives 3; any other value, including 0 or a negative one,
    // gives 2.
    const int decimals = formatType == 4 ? 4 : formatType == 3 ? 3 : 2;
    // The rate is narrowed to float before both its sign test and its text, so the colour and the
    // "+" follow the single-precision value.
    const float rate = float(rateValue);
    return {fixed(core::baseui::decimalOfText(record.ZuiXinJiaView()), decimals), signedRate(rate), rate < 0 ? kGreen : kRed};
}

SectorRowTexts sectorRow(const core::realtime::StockQuoteRecord &record)
{
    // The lead stock comes from the record's LingZhangGu object, whose fields may arrive as
    // numbers or as strings.
    const float change = float(core::baseui::decimalOfText(record.ZhangFuView()));
    const QJsonObject lead = record.LingZhangGu();
    // When the lead object or a field is missing, the row shows an empty name, "+0.00%" in red and
    // "0.00".
    const float leadChange = float(jsonNumber(lead.value(QStringLiteral("ZhangFu"))));
    return {signedRate(change),
            change < 0 ? kGreen : kRed,
            lead.value(QStringLiteral("ZhongWenJianCheng")).toString(),
            signedRate(leadChange),
            fixed(jsonNumber(lead.value(QStringLiteral("ZuiXinJia"))), 2),
            leadChange < 0 ? kGreen : kRed};
}

IndexTileTexts indexTile(const core::realtime::StockQuoteRecord &record)
{
    const double change = core::baseui::decimalOfText(record.ZhangDieView());
    const double rate = core::baseui::decimalOfText(record.ZhangFuView());
    // Both texts take their sign from the change alone, so a zero change counts as up and a
    // negative change never gets a "+".
    const bool down = change < 0;
    return {fixed(core::baseui::decimalOfText(record.ZuiXinJiaView()), 2),
            down ? QString::asprintf("%0.2f   %0.2f%%", change, rate) : QString::asprintf("+%0.2f   +%0.2f%%", change, rate),
            down ? kTileGreen : kTileRed};
}

QString indexName(const QString &code)
{
    // The table is built once on the first call; value() returns an empty QString for any code
    // outside these six.
    static const QHash<QString, QString> names = {
        {QStringLiteral("SH000001"), QStringLiteral("上证指数")}, {QStringLiteral("SH000300"), QStringLiteral("沪深300")},
        {QStringLiteral("SZ399001"), QStringLiteral("深证指数")}, {QStringLiteral("SZ399006"), QStringLiteral("创业板")},
        {QStringLiteral("SH000016"), QStringLiteral("上证50")},   {QStringLiteral("SH000905"), QStringLiteral("中证500")},
    };
    return names.value(code);
}

RankingRowTexts rankingRow(const core::realtime::StockQuoteRecord &record)
{
    const QString name = record.ZhongWenJianCheng();
    // A suspended stock skips all number parsing and shows placeholders in grey.
    if (record.ShiFouTingPai())
        return {name, QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("停牌"), kFlatGrey};
    const double change = core::baseui::decimalOfText(record.ZhangDieView());
    // The price uses 3 decimals and the change 2; unlike the market and sector rows, no text here
    // carries a "+".
    return {name, fixed(core::baseui::decimalOfText(record.ZuiXinJiaView()), 3), fixed(change, 2), percent(core::baseui::decimalOfText(record.ZhangFuView())),
            threeWay(change)};
}

FiveMinuteRowTexts fiveMinRow(const core::realtime::StockQuoteRecord &record)
{
    // The five-minute figure and its colour are worked out before the suspension check, so a
    // suspended row still colours that column from the data.
    const double fiveMin = core::baseui::decimalOfText(record.FenZhongZhangFu5View());
    const QColor fiveMinColour = fiveMin < 0 ? kGreen : kRed;
    const QString name = record.ZhongWenJianCheng();
    if (record.ShiFouTingPai())
        return {name, QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("停牌"), kFlatGrey, fiveMinColour};
    // Here the row colour follows the change in percent, not the absolute change that rankingRow
    // uses.
    const double change = core::baseui::decimalOfText(record.ZhangFuView());
    return {name, fixed(core::baseui::decimalOfText(record.ZuiXinJiaView()), 2), fixed(fiveMin, 2), percent(change), threeWay(change),
            fiveMinColour};
}

} // namespace cell_text

} // namespace market

#include "Classes/Research/ResearchTexts.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/DateFormatter.h"

#include <QRegularExpression>

namespace research {

namespace {

constexpr qreal kHeadRowHeight = 106;
constexpr qreal kOpenRowHeight = 55;
constexpr qreal kClosedRowHeight = 20;
constexpr int kValueFontSize = 18;
constexpr int kWinRateFontSize = 21;

// The whole number a text starts with, as the platform's intValue reads it.
int intValue(const QString &text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*[-+]?\\d+"));
    const QRegularExpressionMatch match = leading.match(text);
    return match.hasMatch() ? match.captured().trimmed().toInt() : 0;
}

QString countText(const std::optional<double> &count)
{
    return numberText(count.value_or(0));
}

} // namespace

QString twoDecimals(double value)
{
    return QString::asprintf("%.2f", value);
}

double numberOf(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return value.toString().trimmed().toDouble();
    return 0;
}

QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

AnalystRowTexts analystRowTexts(const AnalystRecord &analyst, const QString &month)
{
    AnalystRowTexts texts;
    const QJsonObject report = analyst.latestReport;
    texts.name = analyst.name;
    texts.winRate = twoDecimals(analyst.winRate.value_or(0)) + QLatin1Char('%');
    texts.institute = QStringLiteral("来自：%1").arg(analyst.instituteShort);
    texts.certificate = QStringLiteral("执业编号：%1").arg(analyst.certificateNum);
    texts.stockName = report.value(QStringLiteral("sName")).toString();
    texts.stockCode = report.value(QStringLiteral("sCode")).toString();
    texts.date = core::baseui::serverTimeText(report.value(QStringLiteral("reportDate")).toString(), QStringLiteral("yyyy-MM-dd"));
    texts.target = QStringLiteral("%1元-%2元").arg(twoDecimals(numberOf(report.value(QStringLiteral("fTargetPriceL")))),
                                                  twoDecimals(numberOf(report.value(QStringLiteral("fTargetPriceH")))));
    texts.rankHidden = !month.isEmpty();
    if (!texts.rankHidden)
        texts.rank = QStringLiteral("       ") + (analyst.rank ? numberText(*analyst.rank) : QString());
    return texts;
}

QString analystRowPrice(const core::realtime::StockQuoteRecord *quote)
{
    if (!quote)
        return QStringLiteral("--");
    if (quote->ShiFouTingPai())
        return QStringLiteral("停牌");
    return twoDecimals(quote->ZuiXinJia().toDouble()) + QStringLiteral("元");
}

QString crownImageName(int section, const QString &month)
{
    if (!month.isEmpty())
        return {};
    switch (section) {
    case 0:
        return kFirstCrownImage;
    case 1:
        return QStringLiteral("ansltstTong");
    case 2:
        return QStringLiteral("ansltstYin");
    default:
        return {};
    }
}

HotRowQuote hotRowQuote(const core::realtime::StockQuoteRecord *quote)
{
    if (!quote)
        return {QStringLiteral("--"), QStringLiteral("--"), kGrey};
    const double change = quote->ZhangDie().toDouble();
    const QColor color = change > 0 ? kRed : change < 0 ? kGreen : kGrey;
    return {QString::asprintf("%0.2f", quote->ZuiXinJia().toDouble()),
            QString::asprintf("%0.2f%%", quote->ZhangFu().toDouble()), color};
}

QString hotTargetRange(const HotStockRecord &hot)
{
    return QStringLiteral("%1元 - %2元").arg(twoDecimals(hot.minFTargetPriceL.value_or(0)),
                                            twoDecimals(hot.maxFTargetPriceH.value_or(0)));
}

AnalystSummaryValue detailValue(AnalystSummaryRow row, const AnalystRecord &analyst)
{
    AnalystSummaryValue value;
    value.font = core::baseui::adaptiveFont(kValueFontSize);
    value.color = kGrey;
    const auto highlight = [&value](const QString &number, const QColor &color) {
        value.ranges.append(ui::TextRange{int(value.text.indexOf(number)), int(number.size()), color, std::nullopt});
    };
    switch (row) {
    case AnalystSummaryRow::WinRate: {
        value.font = core::baseui::adaptiveFont(kWinRateFontSize);
        const QString number = twoDecimals(analyst.winRate.value_or(0));
        value.text = number + QLatin1Char('%');
        if (intValue(value.text) == 0) {
            value.text = QStringLiteral("无");
            value.color = kRed;
        } else {
            highlight(number, kRed);
        }
        break;
    }
    case AnalystSummaryRow::Rank:
        if (!analyst.rank) {
            value.text = QStringLiteral("无排名");
            break;
        }
        value.text = QStringLiteral("第%1名").arg(numberText(*analyst.rank));
        highlight(numberText(*analyst.rank), kOrange);
        break;
    case AnalystSummaryRow::Total:
        value.text = countText(analyst.total) + QStringLiteral("只");
        if (intValue(value.text) == 0) {
            value.text = QStringLiteral("无");
            value.color = Qt::white;
        } else {
            highlight(countText(analyst.total), Qt::white);
        }
        break;
    case AnalystSummaryRow::Win:
        value.text = countText(analyst.win) + QStringLiteral("只");
        highlight(countText(analyst.win), kRed);
        break;
    case AnalystSummaryRow::Lose:
        value.text = countText(analyst.lose) + QStringLiteral("只");
        highlight(value.text, kGreen);
        break;
    }
    return value;
}

QString maxRateText(const QString &maxRate)
{
    // A stock that only fell since the recommendation has a negative highest rise: its
    // minus stands alone. A number that rounds to zero reads "+0.00", not "+-0.00".
    QString number = twoDecimals(maxRate.trimmed().toDouble());
    if (number == QLatin1String("-0.00"))
        number.remove(0, 1);
    return (number.startsWith(u'-') ? QString() : QStringLiteral("+")) + number + QLatin1Char('%');
}

QList<JudgmentRow> judgmentRows(int reportCount, bool open)
{
    QList<JudgmentRow> rows;
    // An analyst without reports still gets its head row, so the section is not empty.
    rows.append({JudgmentRowKind::Head, kHeadRowHeight, false});
    if (open) {
        for (int r = 1; r < reportCount; ++r)
            rows.append({JudgmentRowKind::Report, kOpenRowHeight, r == reportCount - 1});
    } else if (reportCount > 1) {
        rows.append({JudgmentRowKind::Expand, kClosedRowHeight, true});
    }
    return rows;
}

qint64 reportTotal(const QList<AnalystJudgmentRecord> &list)
{
    qint64 total = 0;
    for (const AnalystJudgmentRecord &analyst : list)
        total += analyst.reports.size();
    return total;
}

BestWorstTexts bestWorstTexts(const LegacyAnalystRecord &analyst)
{
    BestWorstTexts texts;
    const auto nameAndCode = [](const QJsonObject &stock, QString &name, QString &code) {
        const QString sName = stock.value(QStringLiteral("sName")).toString();
        const QString sCode = stock.value(QStringLiteral("sCode")).toString();
        name = sName.isEmpty() ? QStringLiteral("无") : sName;
        code = sName.isEmpty() ? QString() : (sCode.isEmpty() ? QStringLiteral("无") : sCode);
    };
    if (!analyst.minRateStock.isEmpty()) {
        texts.minRate = twoDecimals(numberOf(analyst.minRateStock.value(QStringLiteral("minRate")))) + QLatin1Char('%');
        nameAndCode(analyst.minRateStock, texts.sNameMin, texts.sCodeMin);
    } else {
        texts.minRate = QStringLiteral("--");
        texts.sNameMin = QStringLiteral("无");
    }
    texts.maxRate = twoDecimals(numberOf(analyst.maxRateStock.value(QStringLiteral("maxRate")))) + QLatin1Char('%');
    nameAndCode(analyst.maxRateStock, texts.sNameMax, texts.sCodeMax);
    return texts;
}

QString firstVersionRank(const LegacyAnalystRecord &analyst)
{
    return QStringLiteral("第%1名").arg(analyst.rank ? numberText(*analyst.rank) : QStringLiteral("--"));
}

ReportCardTexts readCardTexts(const LegacyReportRecord &record)
{
    ReportCardTexts texts;
    texts.name = record.names.isEmpty() ? QStringLiteral("暂无") : record.names.first();
    texts.winRate = twoDecimals(record.winRate.value_or(0)) + QLatin1Char('%');
    texts.price = QStringLiteral("%1元 - %2元").arg(twoDecimals(record.fTargetPriceL.value_or(0)),
                                                   twoDecimals(record.fTargetPriceH.value_or(0)));
    texts.date = QStringLiteral("%1 - %2").arg(core::baseui::serverTimeText(record.reportDate, QStringLiteral("yyyy/MM/dd")),
                                               core::baseui::serverTimeText(record.reportEndDate, QStringLiteral("yyyy/MM/dd")));
    return texts;
}

} // namespace research

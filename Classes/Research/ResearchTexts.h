#pragma once

#include "Classes/Core/BaseUI/Palette.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/Research/AnalystJudgmentRecord.h"
#include "Classes/Research/AnalystRecord.h"
#include "Classes/Research/HotStockRecord.h"
#include "Classes/Research/LegacyAnalystRecord.h"
#include "Classes/Research/LegacyReportRecord.h"
#include "Platform/UI/TextRange.h"

#include <QColor>
#include <QFont>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace research {

// What the research rows and pages show, computed from their records: the screens only
// put these texts and colours on their labels.

using core::baseui::palette::kGrey;
using core::baseui::palette::kRed;
using core::baseui::palette::kGreen;
using core::baseui::palette::kOrange;
inline constexpr const QColor &kBlue = core::baseui::palette::kAccentBlue;

// A number that may come as a number or as a numeric text; 0 for anything else.
[[nodiscard]] double numberOf(const QJsonValue &value);
// "%.2f" of a number: "3.00", "12.35".
[[nodiscard]] QString twoDecimals(double value);
// A number as the platform's "%@" writes it: "3", "12.5".
[[nodiscard]] QString numberText(double value);

// The analyst row (research tab).
struct AnalystRowTexts {
    QString name;
    QString winRate;        // "%.2f%%"
    QString institute;      // "来自：%@"
    QString certificate;    // "执业编号：%@"
    QString stockName;
    QString stockCode;
    QString date;           // "yyyy-MM-dd"
    QString target;         // "%.2f元-%.2f元"
    QString rank;           // "       %@", shown only without a month filter
    bool rankHidden = true;
};
[[nodiscard]] AnalystRowTexts analystRowTexts(const AnalystRecord &analyst, const QString &month);
// The current price of the row's latest stock: "停牌", "%.2f元", or "--" without a quote.
[[nodiscard]] QString analystRowPrice(const core::realtime::StockQuoteRecord *quote);
// The crown of a section in the all-time ranking: the image's name, empty for none.
[[nodiscard]] QString crownImageName(int section, const QString &month);
inline const QString kFirstCrownImage = QStringLiteral("ansltstJin");

// The price and change of a hot row, and their colour.
struct HotRowQuote {
    QString price;
    QString change;
    QColor color;
};
[[nodiscard]] HotRowQuote hotRowQuote(const core::realtime::StockQuoteRecord *quote);
// The popup's title: "%.2f元 - %.2f元" of the hot stock's target range.
[[nodiscard]] QString hotTargetRange(const HotStockRecord &hot);

// One summary value of the analyst page: the whole text in `color`, the ranges in theirs.
struct AnalystSummaryValue {
    QString text;
    QFont font;
    QColor color;
    QList<ui::TextRange> ranges;
};
enum class AnalystSummaryRow { WinRate, Rank, Total, Win, Lose };
[[nodiscard]] AnalystSummaryValue detailValue(AnalystSummaryRow row, const AnalystRecord &analyst);
// The highest rise of a recommendation, "%.2f%%" with the number's own sign: a plus from
// zero up (a rise that rounds to zero too), a minus below.
[[nodiscard]] QString maxRateText(const QString &maxRate);

// The rows of one analyst's section of the judgment page.
enum class JudgmentRowKind { Head, Report, Expand };
struct JudgmentRow {
    JudgmentRowKind kind = JudgmentRowKind::Head;
    qreal height = 0;
    bool mark = false;  // the expand mark (closed) or the collapse mark (open)
};
[[nodiscard]] QList<JudgmentRow> judgmentRows(int reportCount, bool open);
// The number of reports over all analysts of a list.
[[nodiscard]] qint64 reportTotal(const QList<AnalystJudgmentRecord> &list);

// The best and worst stock of a first-version analyst.
struct BestWorstTexts {
    QString maxRate;
    QString sNameMax;
    QString sCodeMax;
    QString minRate;
    QString sNameMin;
    QString sCodeMin;
};
[[nodiscard]] BestWorstTexts bestWorstTexts(const LegacyAnalystRecord &analyst);
// "第%@名" of a first-version analyst's rank ("--" without one).
[[nodiscard]] QString firstVersionRank(const LegacyAnalystRecord &analyst);

// A first-version report card.
struct ReportCardTexts {
    QString name;     // the first analyst's name, or "暂无"
    QString winRate;  // "%.2f%%"
    QString price;    // "%.2f元 - %.2f元"
    QString date;     // "yyyy/MM/dd - yyyy/MM/dd"
};
[[nodiscard]] ReportCardTexts readCardTexts(const LegacyReportRecord &record);

} // namespace research

#pragma once

#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/QuoteCharts/CandlestickChartView.h"
#include "Platform/UI/ViewController.h"
#include "tests/Classes/QuoteCharts/ChartTestSupport.h"
#include "tests/support/MarketHostScreen.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/MarketData.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace qmtest {

// A candle [t, open, high, low, close, volume, amount].
inline QJsonArray candle(qint64 t, double open, double high, double low, double close, qint64 volume = 1000,
                         double amount = 10000)
{
    return QJsonArray{t, open, high, low, close, volume, amount};
}

// The reply part the candlestick consumer reads: [{"data": [[code, {"data": rows}]]}].
inline QJsonArray klinePart(const QList<QJsonArray> &rows, const QString &code = QStringLiteral("SH600000"))
{
    QJsonArray series;
    for (const QJsonArray &row : rows)
        series.append(row);
    return QJsonArray{QJsonObject{
        {QStringLiteral("data"), QJsonArray{QJsonArray{code, QJsonObject{{QStringLiteral("data"), series}}}}}}};
}

// A reply's "Data" with that table under "JsonTbl".
inline QJsonObject tableData(const QList<QJsonArray> &rows)
{
    return QJsonObject{
        {QStringLiteral("JsonTbl"), QJsonObject{{QStringLiteral("data"), QJsonArray{klinePart(rows)}}}}};
}

// An indicator reply's "Data" for `code`: one {"JieGuo": values} per row.
inline QJsonObject indicatorData(const QList<QList<double>> &rows, const QString &code = QStringLiteral("SH600000"))
{
    QJsonArray shuJu;
    for (const QList<double> &row : rows) {
        QJsonArray values;
        for (double v : row)
            values.append(v);
        shuJu.append(QJsonObject{{QStringLiteral("JieGuo"), values}});
    }
    return QJsonObject{{QStringLiteral("RepDataZhiBiaoShuChu"),
                        QJsonArray{QJsonObject{{QStringLiteral("Obj"), code}, {QStringLiteral("ShuJu"), shuJu}}}}};
}

inline QList<QJsonObject> indicatorRows(const QList<QList<double>> &rows)
{
    QList<QJsonObject> out;
    for (const QJsonValue &row : indicatorData(rows)
                                     .value(QStringLiteral("RepDataZhiBiaoShuChu"))
                                     .toArray()
                                     .at(0)
                                     .toObject()
                                     .value(QStringLiteral("ShuJu"))
                                     .toArray())
        out.append(row.toObject());
    return out;
}

inline QStringList cancelTexts(std::initializer_list<int> qids)
{
    QStringList texts;
    for (int qid : qids)
        texts.append(QStringLiteral("/cancel?qid=%1").arg(qid));
    return texts;
}

// `n` rising candles one day apart from 2025-01-02 00:00 Beijing time, closes 10.00,
// 10.01, ...
inline QList<QJsonArray> risingCandles(int n)
{
    constexpr qint64 kFirst = 1735747200;  // 2025-01-02 00:00 +08:00
    QList<QJsonArray> rows;
    for (int i = 0; i < n; ++i) {
        const double close = 10 + i * 0.01;
        rows.append(candle(kFirst + qint64(i) * 86400, close - 0.01, close + 0.02, close - 0.02, close, 1000 + i));
    }
    return rows;
}

constexpr QRectF kChartFrame(0, 0, 320, 300);

// The frames the gateway has received since its log was cleared, once everything the
// client sent before this call is in: a marker sent last arrives last.
inline QStringList framesSoFar(gateway::Gateway &gateway)
{
    const QString marker = QStringLiteral("/cancel?qid=999");
    core::realtime::MarketDataStore::shareManager().sendData(marker);
    EXPECT_TRUE(QTest::qWaitFor([&] { return gateway.wsFrames().contains(marker); }, kChartWaitMs));
    QStringList frames = gateway.wsFrames();
    frames.removeAll(marker);
    return frames;
}

} // namespace qmtest

#pragma once

#include "Classes/Core/Models/InfluenceRecord.h"

#include <QDate>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

namespace themes {

// Where the finger's day sits and what the four read-outs say for it.
struct ThemeCursorReadout {
    int slot = 0;          // the day of the window, 0 the oldest
    qreal lineX = 0;       // the cursor line's x
    QString power;         // "全网影响力：…%"
    QString capital;       // "资金流向：…元"
    QString index;         // "题材点数：…"; empty when the walk has no row for the day
    QString date;          // "yyyy-MM-dd"
};

// The theme chart as numbers: three stacked panes over the same 50 calendar days
// ending today (influence, index, capital), their axes and label texts, the walk
// over the 50 days of the index rows, the line points and the cursor's slot and
// read-outs. The view paints exactly this.
class ThemeChartLayout {
public:
    using KlineRow = QJsonArray;
    static constexpr int kDays = 50;
    static constexpr int kSkippedIndexRows = 16;

    // Geometry of a chart of `size` (the screen uses its width by 530).
    ThemeChartLayout(const QSizeF &size, const QDate &today);

    [[nodiscard]] int iXStep() const { return _iXStep; }
    [[nodiscard]] qreal paneHeight() const { return _paneHeight; }
    [[nodiscard]] QRectF rClientRect() const { return _rClientRect; }
    [[nodiscard]] QRectF indexRect() const { return _indexRect; }
    [[nodiscard]] QRectF techRect() const { return _techRect; }
    [[nodiscard]] QDate today() const { return _today; }
    // "yyyy-MM-dd" of today − 49, today − 25 and today.
    [[nodiscard]] QStringList timeAxisTexts() const;

    // Influence: a series of at least 2 points replaces the drawn one and its axis;
    // a shorter one is ignored (false).
    bool setPowerSeries(const QList<core::models::InfluenceRecord> &series);
    [[nodiscard]] const QList<core::models::InfluenceRecord> &influences() const { return _influences; }
    [[nodiscard]] float maxPower() const { return _maxPower; }
    [[nodiscard]] float minPower() const { return _minPower; }
    // Four labels, top first ("%0.2f%%"); "--%" before any series.
    [[nodiscard]] QStringList powerScaleTexts() const;
    [[nodiscard]] QPolygonF powerLine() const;
    // The filled area under the line: the pane's bottom-left, the points, the bottom-right.
    [[nodiscard]] QPolygonF powerArea() const;

    // Index: the "data"[0] element of a K-line reply's JsonTbl. The first reply's rows
    // become the index rows; a later reply of exactly one row replaces the last one;
    // anything else leaves them.
    void takeIndexReply(const QJsonArray &element0);
    [[nodiscard]] const QList<KlineRow> &indexDataSource() const { return _indexDataSource; }
    // Axis, walk and points from the index rows, the day map and the count of influence
    // points (how far the outline is stroked). Does nothing with fewer than 2 rows.
    void computeIndex(const QMap<QString, KlineRow> &dayMap, int powerCount);
    [[nodiscard]] bool hasIndex() const { return !_indexPoints.isEmpty(); }
    [[nodiscard]] float maxValue() const { return _maxValue; }
    [[nodiscard]] float minValue() const { return _minValue; }
    [[nodiscard]] QStringList indexScaleTexts() const;
    // The 50 rows of the walk, oldest first.
    [[nodiscard]] const QList<KlineRow> &indexDrawDataSource() const { return _indexDrawDataSource; }
    [[nodiscard]] const QPolygonF &indexPoints() const { return _indexPoints; }
    [[nodiscard]] QPolygonF indexArea() const;
    // The stroked part of the index line.
    [[nodiscard]] QPolygonF indexStroke() const { return _indexPoints.mid(0, _indexStrokeCount); }

    // The map key of a day (the holder's rule: milliseconds of its 00:00 in Beijing).
    [[nodiscard]] static QString dayKey(const QDate &day);
    // Whether a point lies in one of the three panes.
    [[nodiscard]] bool inPanes(const QPointF &point) const;
    // The read-outs for a touch at x; `capitalOfDay` gives the capital pane's value of a slot.
    [[nodiscard]] ThemeCursorReadout cursorAt(qreal x, const std::function<qint64(int)> &capitalOfDay) const;

private:
    KlineRow rowForDay(const QMap<QString, KlineRow> &dayMap, int back, const KlineRow &previous) const;

    int _iXStep = 0;
    qreal _paneHeight = 0;
    QRectF _rClientRect;
    QRectF _indexRect;
    QRectF _techRect;
    QDate _today;

    QList<core::models::InfluenceRecord> _influences;
    float _maxPower = 0;
    float _minPower = 0;
    float _heightPerPower = 0;

    QList<KlineRow> _indexDataSource;
    QList<KlineRow> _indexDrawDataSource;
    float _maxValue = 0;
    float _minValue = 0;
    QPolygonF _indexPoints;
    int _indexStrokeCount = 0;
};

} // namespace themes

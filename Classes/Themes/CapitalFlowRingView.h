#pragma once

#include "Classes/Core/BaseUI/BaseView.h"

#include <QColor>
#include <QJsonArray>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace themes {

// Today's capital flow of one stock by order size: a ring whose left half splits the
// selling side into extra-large, large, medium and small orders and whose right half the
// buying side, a legend line per size, the net big-order flow in the middle, each side's
// order total and a value per size from the day's average price. It is fed one
// statistics row (request 45) and the average price; everything drawn is computed by
// drawing() first.
class CapitalFlowRingView : public core::baseui::BaseView {
    Q_OBJECT
public:
    static constexpr int kSizes = 8;
    static constexpr qreal kRingWidth = 20;
    static constexpr qreal kSquareSize = 20;

    struct LegendItem {
        QString squareText;  // "特", "大", "中", "小"
        QString percent;     // "%0.2f" or "--"
        QColor squareColor;
        int direction = 0;   // 0 selling (left), 1 buying (right)
    };
    struct Arc {
        double start = 0;    // radians, increasing clockwise on screen, 0 pointing right
        double span = 0;
        QColor color;
    };
    struct Drawing {
        QList<LegendItem> legends;   // sell 特 大 中 小, buy 特 大 中 小
        QList<float> percentages;    // in the same order; 0 without a row
        QList<Arc> arcs;             // layers 0..7
        QString centreText;          // "资金流入" / "资金流出"
        QString netText;
        QColor netColor;
        QStringList orderValues;     // per size, legend order
        QString sellTotal;           // "共%lld单"
        QString buyTotal;
        QPointF centre;
        double radius = 0;
    };

    explicit CapitalFlowRingView(const QRectF &frame, QWidget *parent = nullptr);

    void refreshCapitalFlowWithDatas(const QJsonArray &row);
    void refreshCapitalFlowWithJunJia(const QString &junJia);
    void endRefreshView();

    [[nodiscard]] const std::optional<QJsonArray> &dataSource() const { return _dataSource; }
    [[nodiscard]] const std::optional<QString> &junJia() const { return _junJia; }
    [[nodiscard]] const QList<QColor> &arrayColors() const { return _arrayColors; }
    [[nodiscard]] Drawing drawing() const;

    static const QStringList &orderSizeLabels();

protected:
    void paint(QPainter &painter) override;

private:
    void drawInfo(QPainter &painter, const LegendItem &item, qreal y) const;
    void drawOrderCount(QPainter &painter, const QString &label, const QString &count, qreal y, int direction,
                    qreal halfWidth) const;

    std::optional<QJsonArray> _dataSource;
    std::optional<QString> _junJia;
    QList<QColor> _arrayColors;
};

} // namespace themes

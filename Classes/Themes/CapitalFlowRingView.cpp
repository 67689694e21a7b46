#include "Classes/Themes/CapitalFlowRingView.h"

#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Themes/ThemeColors.h"
#include "Platform/UI/DrawText.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/PixelRect.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace themes {

namespace {

const QColor kCrossGrey(125, 125, 125);
const QStringList kLetters = {QStringLiteral("特"), QStringLiteral("大"), QStringLiteral("中"), QStringLiteral("小")};

// A text read as a number the way a C reading does: its leading number, 0 without one.
double numberOf(const QString &text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = leading.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

QColor withAlpha(const QColor &color, qreal alpha)
{
    QColor out = color;
    out.setAlphaF(float(alpha));
    return out;
}

} // namespace

CapitalFlowRingView::CapitalFlowRingView(const QRectF &frame, QWidget *parent)
    : core::baseui::BaseView(frame, parent)
{
    const QColor pureGreen(0, 255, 0);
    for (qreal alpha : {0.25, 0.45, 0.65, 1.0})
        _arrayColors.append(withAlpha(pureGreen, alpha));
    for (qreal alpha : {0.25, 0.45, 0.65, 1.0})
        _arrayColors.append(withAlpha(kRed, alpha));
}

const QStringList &CapitalFlowRingView::orderSizeLabels()
{
    static const QStringList labels = {QStringLiteral("特大卖单"), QStringLiteral("大卖单"), QStringLiteral("中卖单"),
                                       QStringLiteral("小卖单"),   QStringLiteral("特大买单"), QStringLiteral("大买单"),
                                       QStringLiteral("中买单"),   QStringLiteral("小买单")};
    return labels;
}

void CapitalFlowRingView::refreshCapitalFlowWithDatas(const QJsonArray &row)
{
    _dataSource = row;
    setNeedsDisplay();
}

void CapitalFlowRingView::refreshCapitalFlowWithJunJia(const QString &junJia)
{
    _junJia = junJia;
    setNeedsDisplay();
}

void CapitalFlowRingView::endRefreshView()
{
    _dataSource.reset();
    _junJia.reset();
    setNeedsDisplay();
}

CapitalFlowRingView::Drawing CapitalFlowRingView::drawing() const
{
    Drawing d;
    const bool hasRow = _dataSource.has_value() && !_dataSource->isEmpty();
    const auto r = [&](int index) { return hasRow ? core::baseui::getLongLongAtIndex(*_dataSource, index) : 0; };

    // 1. Percentages, per-mille shares of each size and the larger ones, as percent.
    QList<float> pct(kSizes, 0.0f);
    if (hasRow) {
        pct = {float(r(8)) / 10.0f, float(r(7) - r(8)) / 10.0f, float(r(6) - r(7)) / 10.0f, float(1000 - r(6)) / 10.0f,
               float(r(5)) / 10.0f, float(r(4) - r(5)) / 10.0f, float(r(3) - r(4)) / 10.0f, float(1000 - r(3)) / 10.0f};
    }
    d.percentages = pct;
    for (int i = 0; i < kSizes; ++i) {
        d.legends.append(LegendItem{kLetters.at(i % 4),
                                    hasRow ? QString::asprintf("%0.2f", double(pct.at(i))) : QStringLiteral("--"),
                                    _arrayColors.at(i), i < 4 ? 0 : 1});
    }

    // 2. Net flow.
    if (hasRow) {
        const qint64 net = r(9) - r(10);
        const bool out = net < 1;
        d.centreText = out ? QStringLiteral("资金流出") : QStringLiteral("资金流入");
        d.netColor = out ? kGreen : kRed;
        d.netText = core::storage::SettingsStore::getFormatStringByValue(net);
    } else {
        d.centreText = QStringLiteral("资金流入");
        d.netText = QStringLiteral("--");
        d.netColor = Qt::white;
    }

    // 4. Arcs: the selling side from straight down through the left half, small first;
    // the buying side from straight up through the right half, extra-large first.
    const float w = float(width());
    d.centre = QPointF(double(w / 2), 90);
    d.radius = double(w / 6.0f);
    double start = M_PI / 2;
    for (int i = 0; i < kSizes; ++i) {
        const LegendItem &item = d.legends.at(i < 4 ? 3 - i : i);
        if (i == 4)
            start = 3 * M_PI / 2;
        // A bad row (a larger size's share above a smaller one's) gives a negative
        // percentage: its arc has no length rather than running backwards.
        const double span = std::max(0.0, numberOf(item.percent) / 100.0 * M_PI);
        d.arcs.append(Arc{start, span, item.squareColor});
        start += span;
    }

    // 7. Order-size values from the average price.
    if (_junJia.has_value() && hasRow) {
        const double price = numberOf(*_junJia);
        const double sell = double(r(2)) * price / 100;
        const double buy = double(r(1)) * price / 100;
        for (int i = 0; i < kSizes; ++i)
            d.orderValues.append(QString::number(qint64(double(pct.at(i)) * (i < 4 ? sell : buy))));
    } else {
        for (int i = 0; i < kSizes; ++i)
            d.orderValues.append(QStringLiteral("--"));
    }

    // 8. Totals.
    d.sellTotal = QString::asprintf("共%lld单", static_cast<long long>(r(2)));
    d.buyTotal = QString::asprintf("共%lld单", static_cast<long long>(r(1)));
    return d;
}

void CapitalFlowRingView::paint(QPainter &painter)
{
    const Drawing d = drawing();
    const qreal w = width();
    const qreal h = height();
    qDebug().noquote() << QStringLiteral("layer count: %1").arg(d.arcs.size());

    for (int i = 0; i < kSizes; ++i)
        drawInfo(painter, d.legends.at(i), ((i % 4) * 2 + 1) * 20);

    const QRectF box(d.centre.x() - d.radius, d.centre.y() - d.radius, 2 * d.radius, 2 * d.radius);
    for (const Arc &arc : d.arcs) {
        if (arc.span <= 0)
            continue;
        QPen pen(arc.color, kRingWidth);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Qt's angles run anticlockwise in sixteenths of a degree.
        painter.drawArc(box, qRound(-arc.start * 180 / M_PI * 16), qRound(-arc.span * 180 / M_PI * 16));
    }

    const QRectF textBox(w / 2 - d.radius, 0, 2 * d.radius, 20);
    painter.setFont(ui::Font::systemFontOfSize(18));
    painter.setPen(kTextGrey);
    ui::drawText(painter, textBox.translated(0, 68), Qt::AlignHCenter | Qt::AlignVCenter, d.centreText);
    painter.setFont(ui::Font::systemFontOfSize(16));
    painter.setPen(d.netColor);
    ui::drawText(painter, textBox.translated(0, 96), Qt::AlignHCenter | Qt::AlignVCenter, d.netText);

    painter.setPen(QPen(kCrossGrey, 1));
    const qreal crossY = ui::pixelCentre(180);
    const qreal crossX = ui::pixelCentre(w / 2);
    painter.drawLine(QPointF(10, crossY), QPointF(w - 10, crossY));
    painter.drawLine(QPointF(crossX, crossY), QPointF(crossX, h));

    painter.setFont(ui::Font::systemFontOfSize(16));
    painter.setPen(kGreen);
    ui::drawText(painter, QRectF(10, 185, w / 2, 22), Qt::AlignLeft | Qt::AlignVCenter, d.sellTotal);
    painter.setPen(kRed);
    ui::drawText(painter, QRectF(w / 2 + 10, 185, w / 2, 22), Qt::AlignLeft | Qt::AlignVCenter, d.buyTotal);

    for (int i = 0; i < kSizes; ++i)
        drawOrderCount(painter, orderSizeLabels().at(i), d.orderValues.at(i), ((i % 4) * 2 + 1) * 20 + 210, i < 4 ? 0 : 1,
                   w / 2);
}

void CapitalFlowRingView::drawInfo(QPainter &painter, const LegendItem &item, qreal y) const
{
    const qreal s = kSquareSize;
    const qreal w = width();
    const bool sell = item.direction == 0;
    const QRectF square = sell ? QRectF(10, y, s, s) : QRectF(w - 10 - s, y, s, s);
    const QRectF text = sell ? QRectF(s + 20, y, 300, s) : QRectF(w - 10 - s - 10 - 300, y, 300, s);
    painter.fillRect(square, item.squareColor);
    painter.setFont(ui::Font::systemFontOfSize(18));
    painter.setPen(Qt::white);
    ui::drawText(painter, square.translated(0, -(s - 18) / 2), Qt::AlignCenter, item.squareText);
    painter.setPen(kTextGrey);
    ui::drawText(painter, text, (sell ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                 QString::asprintf("%0.2f%%", numberOf(item.percent)));
}

void CapitalFlowRingView::drawOrderCount(QPainter &painter, const QString &label, const QString &count, qreal y,
                                             int direction, qreal halfWidth) const
{
    const qreal d = (halfWidth - 20) / 2;
    const bool buy = direction == 1;
    painter.setFont(ui::Font::systemFontOfSize(16));
    painter.setPen(buy ? kRed : kGreen);
    ui::drawText(painter, buy ? QRectF(halfWidth + 10, y, d, 22) : QRectF(10, y, d, 22),
                 Qt::AlignLeft | Qt::AlignVCenter, label);
    ui::drawText(painter, buy ? QRectF(halfWidth + d + 10, y, d, 20) : QRectF(d + 10, y, d, 20),
                 Qt::AlignRight | Qt::AlignVCenter, count);
}

} // namespace themes

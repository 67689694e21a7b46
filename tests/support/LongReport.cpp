/*
 * Draws a PDF into memory with QPainter and hands its bytes back, cached per page count.
 * makeReport sets up an A4 writer whose painter units are points, then calls drawPage for each
 * page in turn. drawPage fills the page with prose lines from proseLine, a table, a two-series
 * chart and a footer. One generator with a fixed seed is threaded through every call, so the drawn
 * content depends on the order of the draws. longReportPdf keeps each finished report under a
 * mutex for the rest of the process.
 */
#include "tests/support/LongReport.h"

#include <QBuffer>
#include <QFont>
#include <QHash>
#include <QMutex>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QString>

namespace qmtest {

namespace {

// Characters of running Chinese prose, the common ones first; the lines draw from them.
const QString kCharacters = QStringLiteral(
    "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方"
    "后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开"
    "它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此"
    "变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老"
    "头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处队南给色光门"
    "即保治北造百规热领七海口东导器压志世金增争济阶油思术极交受联什认六共权收证改清己美再采转更单风切打白教速花"
    "带安场身车例真务具万每目至达走积示议声报斗完类八离华名确才科张信马节话米整空元况今集温传土许步群广石记需段"
    "研界拉林律叫且究观越织装影算低持音众书布复容儿须际商非验连断深难近矿千周委素技备半办青省列习响约支般史感劳");

// Every 17th position (indices 16, 33, …) is a comma instead of a drawn character, and a full stop
// ends the line. So 44 characters give 42 random ones, commas at 16 and 33, then the stop: 45 in
// all.
QString proseLine(QRandomGenerator &random, int characters)
{
    QString line;
    line.reserve(characters);
    for (int i = 0; i < characters; ++i) {
        if (i > 0 && i % 17 == 16)
            line += u'，';
        else
            line += kCharacters.at(int(random.bounded(quint32(kCharacters.size()))));
    }
    line += u'。';
    return line;
}

// Lays out top to bottom by advancing y. On the 515×762 area that makeReport passes, the text
// takes 45 × 11.2 = 504, then 8 + 7 × 14 + 12 = 118 goes to the table with its gaps (y ends at
// 622). The chart gets 762 − 622 − 18 = 122, leaving the bottom for the footer.
void drawPage(QPainter &painter, QRandomGenerator &random, int page, int pages, const QRectF &area)
{
    // The page's content area in points: text above, the table and the chart below it.
    const qreal lineHeight = 11.2;
    QFont text(QStringLiteral("Noto Sans CJK SC"));
    text.setPointSizeF(8.6);
    painter.setFont(text);
    painter.setPen(Qt::black);
    qreal y = area.top();
    const QString word = QString::fromUtf8(kLongReportWord);
    for (int line = 0; line < 45; ++line) {
        // The line is drawn from the generator even when it is replaced below, so every page
        // consumes the same number of draws.
        QString words = proseLine(random, 44);
        // The keyword twice a page, on lines of their own.
        if (line == 3 || line == 30)
            words = QStringLiteral("本%1公司实现营业收入同比增长，").arg(word) + words.left(30);
        painter.drawText(QPointF(area.left(), y + 8.6), words);
        y += lineHeight;
    }

    // A ruled table: 6 rows of 5 figures.
    y += 8;
    // Row 0 holds the headings; the loop below draws rows + 1 = 8 horizontal rules.
    const int rows = 7;
    const int columns = 5;
    const qreal rowHeight = 14;
    const qreal columnWidth = area.width() / columns;
    painter.setPen(QPen(Qt::black, 0.6));
    for (int row = 0; row <= rows; ++row)
        painter.drawLine(QPointF(area.left(), y + row * rowHeight), QPointF(area.right(), y + row * rowHeight));
    for (int column = 0; column <= columns; ++column)
        painter.drawLine(QPointF(area.left() + column * columnWidth, y),
                         QPointF(area.left() + column * columnWidth, y + rows * rowHeight));
    const QStringList headings = {QStringLiteral("项目"), QStringLiteral("本期"), QStringLiteral("上期"),
                                  QStringLiteral("变动"), QStringLiteral("占比")};
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            QString cell;
            if (row == 0)
                cell = headings.at(column);
            else if (column == 0)
                cell = kCharacters.mid(int(random.bounded(200)), 4);
            else
                cell = QString::number(random.bounded(1'000'000) / 100.0, 'f', 2);
            painter.drawText(QPointF(area.left() + column * columnWidth + 4, y + row * rowHeight + 10.5), cell);
        }
    }
    y += rows * rowHeight + 12;

    // A line chart of two series over a light grid.
    constexpr int kChartPoints = 220;
    const QRectF chart(area.left(), y, area.width(), area.bottom() - y - 18);
    painter.setPen(QPen(QColor(200, 200, 200), 0.4));
    for (int i = 0; i <= 5; ++i)
        painter.drawLine(QPointF(chart.left(), chart.top() + chart.height() * i / 5),
                         QPointF(chart.right(), chart.top() + chart.height() * i / 5));
    const QColor colours[] = {QColor(200, 40, 40), QColor(30, 90, 200)};
    for (const QColor &colour : colours) {
        QPainterPath path;
        qreal value = 0.5;
        for (int i = 0; i < kChartPoints; ++i) {
            // A random walk: each step moves by at most ±0.06 and stays within 0.05..0.95 of the
            // chart's height.
            value = qBound(0.05, value + (random.generateDouble() - 0.5) * 0.12, 0.95);
            // Dividing by kChartPoints − 1 puts point 0 on the left edge and point 219 on the
            // right edge.
            const QPointF point(chart.left() + chart.width() * i / (kChartPoints - 1), chart.bottom() - chart.height() * value);
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        painter.setPen(QPen(colour, 0.9));
        painter.drawPath(path);
    }
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.bottom() - 12, area.width(), 12), Qt::AlignCenter,
                     QStringLiteral("第 %1 页 共 %2 页").arg(page + 1).arg(pages));
}

QByteArray makeReport(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(QStringLiteral("年度报告"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(40, 40, 40, 40),
                                     QPageLayout::Point));
    // Points as the painter's unit.
    writer.setResolution(72);
    QPainter painter(&writer);
    // A fixed seed, so each call draws the same content.
    QRandomGenerator random(20250303);
    // The origin is the top-left of the paint rectangle, inside the margins.
    const QRectF area(QPointF(0, 0), writer.pageLayout().paintRect(QPageLayout::Point).size());
    for (int page = 0; page < pages; ++page) {
        // The writer already starts on a page, so only later pages open a new one.
        if (page > 0)
            writer.newPage();
        drawPage(painter, random, page, pages, area);
    }
    // Ends the painting before the buffer's bytes are returned.
    painter.end();
    return bytes;
}

} // namespace

QByteArray longReportPdf(int pages)
{
    // The lock is held while a report is made, so a caller waits even for a different page count.
    static QMutex mutex;
    static QHash<int, QByteArray> made;
    QMutexLocker lock(&mutex);
    auto found = made.constFind(pages);
    if (found == made.constEnd())
        found = made.insert(pages, makeReport(pages));
    return *found;
}

} // namespace qmtest

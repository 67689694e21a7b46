// What a message row shows, as data: texts, the coloured part, labels and colours, the
// displayed code, the button, whether it opens, and the bubble's outline; and the lines
// its content is drawn in.
#include "Classes/Alerts/MessageBubbleView.h"
#include "Classes/Alerts/MessageListCell.h"
#include "Classes/Alerts/MessageRowTexts.h"
#include "Classes/Core/BaseUI/DateFormatter.h"
#include "tests/support/TimeZoneScope.h"
#include "tests/support/ViewTestAccess.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

const QTimeZone kBeijing = QTimeZone(8 * 3600);

double beijing(int year, int month, int day, int hour, int minute)
{
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute), kBeijing).toSecsSinceEpoch());
}

core::models::AlertMessageRecord message(qint64 type, qint64 rule, const QString &price)
{
    core::models::AlertMessageRecord m;
    m.name = QStringLiteral("A");
    m.sCode = QStringLiteral("SZ000001");
    m.price = price;
    m.time = beijing(2016, 2, 18, 9, 41);
    m.insertTime = beijing(2016, 2, 18, 9, 42);
    m.messageType = type;
    m.policyType = rule;
    return m;
}

// The coloured text of a row and its colour; empty when nothing is coloured.
QString colouredText(const alerts::MessageRowTexts &row)
{
    if (row.contentRanges.isEmpty())
        return {};
    const ui::TextRange &range = row.contentRanges.first();
    return row.content.mid(range.start, range.length);
}

// The lines a row draws its content in, put back together paragraph by paragraph: a
// paragraph that starts no line of its own runs on into the one before.
QStringList paragraphsDrawn(const QStringList &lines, const QStringList &paragraphs)
{
    QStringList drawn;
    QString run;
    for (const QString &line : lines) {
        run += line;
        if (drawn.size() < paragraphs.size() && run == paragraphs.at(drawn.size())) {
            drawn.append(run);
            run.clear();
        }
    }
    if (!run.isEmpty())
        drawn.append(run);
    return drawn;
}

} // namespace

TEST(AlertMessageRow, RulesGiveTheirTitleContentAndColouredPart)
{
    struct Case {
        const char *name;
        qint64 rule;
        QString price;
        QString title;
        QString content;
        QString coloured;
        QColor colour;
    };
    const QString t = QStringLiteral("2016-02-18 09:41");
    const QString title = QStringLiteral("A(000001)最新价12.30");
    const QColor red(255, 0, 0), green(0, 238, 48), black(0, 0, 0);
    const Case cases[] = {
        {"rise above 7%", 1, "12.3", title, "您所关注的A(000001)于" + t + "达到12.30,涨幅超过7%了!", "涨幅超过7%了!", red},
        {"fall above 7%", 2, "12.3", title, "您所关注的A(000001)于" + t + "达到12.30,跌幅超过7%了!", "跌幅超过7%了!", green},
        {"limit up", 3, "12.3", title, "[涨停了]您所关注的A(000001)于" + t + "达到12.30,已经涨停板了!", "[涨停了]", red},
        {"limit down", 4, "12.3", title, "[跌停了]您所关注的A(000001)于" + t + "达到12.30,已经跌停板了!", "[跌停了]", green},
        {"limit up opening", 5, "12.3", title,
         "A(000001)涨停即将打开咯!\n您所关注的A(000001)于" + t + "达到12.30,涨停价位放量即将打开!", "涨停", black},
        {"limit down opening, no exclamation mark", 6, "12.3", title,
         "A(000001)跌停即将打开咯!\n您所关注的A(000001)于" + t + "达到12.30,跌停价位放量即将打开", "跌停", black},
        {"volume surge falling", 7, "-1.5", "A(000001)盘中放量啦！", "您所关注的A(000001)于" + t + "盘中异动放量下跌！",
         "放量下跌！", green},
        {"volume surge rising", 7, "2", "A(000001)盘中放量啦！", "您所关注的A(000001)于" + t + "盘中异动放量上涨！",
         "放量上涨！", red},
        {"volume surge flat: no suffix", 7, "0", "A(000001)盘中放量啦！", "您所关注的A(000001)于" + t + "盘中异动", "", {}},
        {"unknown rule: empty", 8, "12.3", title, "", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const alerts::MessageRowTexts row = alerts::MessageRowTexts::make(message(11, c.rule, c.price), 11);
        EXPECT_EQ(row.title, c.title);
        EXPECT_EQ(row.content, c.content);
        EXPECT_EQ(colouredText(row), c.coloured);
        if (!c.coloured.isEmpty()) {
            ASSERT_EQ(row.contentRanges.size(), 1);
            EXPECT_EQ(row.contentRanges.first().color, c.colour);
        }

        // As the row draws it: each sentence starts a line of its own, and every line
        // shows in the space between the title and the time.
        alerts::MessageListCell cell(alerts::MessageListCell::kIdentifier, 11);
        cell.setFrame(0, 0, 375, alerts::MessageListCell::kRowHeight);
        cell.configureMessage(message(11, c.rule, c.price));
        cell.layoutIfNeeded();
        const ui::Label &content = *cell.contentLabel();
        const QStringList lines = ui::ViewTestAccess::displayedLines(content);
        const QString shown = lines.join(" | ");
        if (c.content.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty()) << shown.toStdString();
            continue;
        }
        const QStringList paragraphs = c.content.split(u'\n');
        EXPECT_EQ(paragraphsDrawn(lines, paragraphs).join(" | ").toStdString(), paragraphs.join(" | ").toStdString())
            << shown.toStdString();
        EXPECT_LE(lines.size() * alerts::MessageListCell::kContentLineHeight, content.frame().height() + 0.5)
            << shown.toStdString();
    }
}

TEST(AlertMessageRow, ColouredPartIsTheFirstOccurrence)
{
    // A stock whose name holds the coloured word: the name's occurrence comes first.
    core::models::AlertMessageRecord m = message(11, 5, QStringLiteral("9"));
    m.name = QStringLiteral("涨停科技");
    const alerts::MessageRowTexts row = alerts::MessageRowTexts::make(m, 11);
    ASSERT_EQ(row.contentRanges.size(), 1);
    EXPECT_EQ(row.contentRanges.first().start, 0);
    EXPECT_EQ(colouredText(row), QStringLiteral("涨停"));
}

TEST(AlertMessageRow, AnnouncementsShowTheirTextUncoloured)
{
    core::models::AlertMessageRecord m = message(31, 1, QStringLiteral("12.3"));
    m.name = QStringLiteral("青禾电气关于召开股东大会的公告");
    const alerts::MessageRowTexts row = alerts::MessageRowTexts::make(m, 31);
    EXPECT_EQ(row.title, QStringLiteral("公司公告"));
    EXPECT_EQ(row.content, m.name);
    EXPECT_TRUE(row.contentRanges.isEmpty());
    EXPECT_EQ(row.buttonTitle, QStringLiteral("查看全文"));
    EXPECT_TRUE(row.showsPdfIcon);
}

TEST(AlertMessageRow, CategoryLabelColourIconAndButtonFollowTheirTypes)
{
    struct Case {
        qint64 type;
        QString label;
        QColor colour;
        QString icon;
        QString button; // in a list of the same category
    };
    const Case cases[] = {
        {11, "股价", QColor(255, 0, 0), "price_am.png", "查看行情"},
        {21, "策略", QColor(255, 148, 46), "strategy_am.png", "查看行情"},
        {31, "公告", QColor(0, 255, 255), "report_am.png", "查看全文"},
        {41, "消息", QColor(160, 160, 160), "report_am.png", "查看全文"},
        {99, "", QColor(160, 160, 160), "", "查看全文"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const alerts::MessageRowTexts row = alerts::MessageRowTexts::make(message(c.type, 1, QStringLiteral("1")), int(c.type));
        EXPECT_EQ(row.nameText, c.label);
        EXPECT_EQ(row.nameColor, c.colour);
        EXPECT_EQ(row.iconName, c.icon);
        EXPECT_EQ(row.buttonTitle, c.button);
        EXPECT_EQ(row.showsPdfIcon, c.button == QStringLiteral("查看全文"));
    }
}

TEST(AlertMessageRow, DisplayedCodeDropsTheFirstMarketPrefix)
{
    const std::pair<QString, QString> cases[] = {
        {"SH600000", "600000"}, {"SZ000001", "000001"}, {"HK00700", "HK00700"}, {"", ""}, {"600SH123", "123"},
    };
    for (const auto &[code, shown] : cases)
        EXPECT_EQ(alerts::MessageRowTexts::displayCode(code), shown) << code.toStdString();
}

TEST(AlertMessageRow, TimesAreBeijingTimeWhateverZoneIsSet)
{
    qmtest::TimeZoneScope zone("America/New_York");
    // Another screen left the shared formatter in UTC.
    core::baseui::DateFormatter::sharedDateFormatter().setTimeZone(QTimeZone::utc());
    const alerts::MessageRowTexts row = alerts::MessageRowTexts::make(message(11, 1, QStringLiteral("12.3")), 11);
    EXPECT_EQ(row.timeText, QStringLiteral("2016-02-18 09:42"));
    EXPECT_TRUE(row.content.contains(QStringLiteral("于2016-02-18 09:41达到")));
    EXPECT_EQ(alerts::MessageRowTexts::formatTime(std::nullopt), QString());
}

TEST(AlertMessageRow, OnlyANameAndACodeMakeTheButtonOpen)
{
    core::models::AlertMessageRecord m = message(11, 1, QStringLiteral("1"));
    EXPECT_TRUE(alerts::MessageRowTexts::canOpen(m));
    m.name = QString();
    EXPECT_FALSE(alerts::MessageRowTexts::canOpen(m));
    m.name = QStringLiteral("A");
    m.sCode = QStringLiteral("");
    EXPECT_FALSE(alerts::MessageRowTexts::canOpen(m));
    // What the inbox reads back for a message that came without a code.
    m.sCode = QStringLiteral("(null)");
    EXPECT_FALSE(alerts::MessageRowTexts::canOpen(m));
}

TEST(AlertMessageRow, RuleShortNames)
{
    const QStringList names{"", "股价上涨7%", "股价下跌7%", "股价涨停", "股价跌停", "涨停打开", "跌停打开", "盘中放量", ""};
    for (int rule = 0; rule < names.size(); ++rule)
        EXPECT_EQ(alerts::MessageRowTexts::keyStringByPolicyType(rule), names.at(rule)) << rule;
}

TEST(AlertMessageRowCases, BubbleOutlineHasATabAtTheArrow)
{
    const QPolygonF path = alerts::MessageBubbleView::bubblePath(QRectF(0, 0, 300, 150), 30);
    const QPolygonF expected{{{0, 8}, {30, 8}, {38, 0}, {46, 8}, {300, 8}, {300, 150}, {0, 150}, {0, 8}}};
    EXPECT_EQ(path, expected);
    // Offset rectangles keep the tab where the arrow says.
    const QPolygonF moved = alerts::MessageBubbleView::bubblePath(QRectF(5, 10, 100, 50), 30);
    EXPECT_EQ(moved.at(2), QPointF(38, 10));
    EXPECT_EQ(moved.at(5), QPointF(105, 60));
}

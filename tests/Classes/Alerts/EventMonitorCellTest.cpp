// The event monitor's post cells and header rules as data: keyword colouring, the
// hours-ago text, icons, colouring at once for a reused or deleted cell, legend frames, the header
// height, the palette, and the touch-direction view.
#include "Classes/Alerts/DragDirectionView.h"
#include "Classes/Alerts/EventMonitorScreen.h"
#include "Classes/Alerts/MonitorMicroblogCell.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TouchTracker.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QTimeZone>

#include <memory>

#include <gtest/gtest.h>

namespace {

// The two colours keywordRanges must use: grey for the whole text and yellow for each matched
// word.
const QColor kGrey{160, 160, 160};
const QColor kYellow{255, 255, 0};

TEST(EventMonitorCells, KeywordColouring)
{
    struct Case {
        const char *name;
        QString summary;
        QStringList words;
        QList<QPair<int, int>> yellow; // start, length; none at all: stays white
        // Whether keywordRanges returns a value at all; without one, no ranges are checked.
        bool coloured;
    };
    // In the last case the yellow ranges follow the word list, not the text. 涨停 is at 12, 000001
    // at 5 (after the four-character name and the parenthesis), and the name is at 0.
    const QList<Case> cases{
        {"no words", "放量上涨", {}, {}, false},
        {"none found", "放量上涨", {"涨停", "600000"}, {}, false},
        {"a word twice: first only", "放量又放量", {"放量"}, {{0, 2}}, true},
        {"empty word never matches", "放量上涨", {"", "上涨"}, {{2, 2}}, true},
        {"case-sensitive", "abc ABC", {"ABC", "x"}, {{4, 3}}, true},
        {"several words in list order", "嘉穗控股(000001)涨停", {"涨停", "000001", "嘉穗控股"},
         {{12, 2}, {5, 6}, {0, 4}}, true},
    };
    for (const Case &c : cases) {
        const auto ranges = alerts::MonitorMicroblogCell::keywordRanges(c.summary, c.words);
        ASSERT_EQ(ranges.has_value(), c.coloured) << c.name;
        if (!ranges)
            continue;
        // One grey range covering the whole summary comes first, then one yellow range per found
        // word, so the size is the yellow count plus one.
        ASSERT_EQ(ranges->size(), c.yellow.size() + 1) << c.name;
        EXPECT_EQ(ranges->first().start, 0);
        EXPECT_EQ(ranges->first().length, c.summary.size());
        EXPECT_EQ(ranges->first().color, kGrey) << "the rest of the text is grey";
        for (int i = 0; i < c.yellow.size(); ++i) {
            EXPECT_EQ(ranges->at(i + 1).start, c.yellow.at(i).first) << c.name;
            EXPECT_EQ(ranges->at(i + 1).length, c.yellow.at(i).second) << c.name;
            EXPECT_EQ(ranges->at(i + 1).color, kYellow) << c.name;
        }
    }
}

TEST(EventMonitorCells, HoursAgoTodayAndMonthDayBefore)
{
    // A fixed UTC+8 offset, the same one the cell's rule is checked against.
    const QTimeZone beijing(8 * 3600);
    // 2016-02-18 13:11:00 in Beijing.
    const QDateTime now(QDate(2016, 2, 18), QTime(13, 11), beijing);
    struct Case {
        QString releaseDate;
        QString text;
    };
    // Hours are truncated: 09:41 to 13:11 is 3.5 hours and reads 3. Anything before that Beijing
    // midnight reads month/day, and text without a full date and time reads empty.
    const QList<Case> cases{
        {"2016-02-18 09:41:00", "3小时前"},  // 3.5 hours
        {"2016-02-18 13:00:00", "0小时前"},
        {"2016-02-18 00:00:00", "13小时前"},
        {"2016-02-17 23:59:59", "02/17"},   // the day before, late in the evening
        {"2015-12-31 08:00:00", "12/31"},
        {"2016-02-18", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(alerts::MonitorMicroblogCell::timeTextOf(c.releaseDate, now), c.text) << c.releaseDate.toStdString();
    // The same instant given in UTC reads the same.
    EXPECT_EQ(alerts::MonitorMicroblogCell::timeTextOf("2016-02-18 09:41:00", now.toUTC()), "3小时前");
}

TEST(EventMonitorCells, IconOfTheMedium)
{
    // A medium naming both services maps to the tencent icon. Unknown and empty media fall back to
    // the default icon.
    const QList<QPair<QString, QString>> cases{
        {"腾讯微博", "dyn_tencent.png"}, {"新浪微博", "dyn_sina.png"}, {"新浪腾讯", "dyn_tencent.png"},
        {"槿川股友社区", "dyn_default.png"}, {"", "dyn_default.png"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(alerts::MonitorMicroblogCell::iconNameOfMedia(c.first), c.second) << c.first.toStdString();
}

TEST(EventMonitorCells, KeywordsAreColouredAsTheCellIsConfiguredAndAReusedCellShowsOnlyItsNewPost)
{
    qmres::init();
    alerts::MonitorMicroblogCell cell;
    alerts::MonitorPostRecord first;
    first.summary = "今日放量上涨";
    first.releaseDate = "2016-02-18 09:41:00";
    alerts::MonitorPostRecord second;
    second.summary = "平淡的一天";

    cell.configureCell(first, {"放量"});
    // configureCell sets the ranges synchronously. The yellow range starts at 2 because the word
    // follows two characters.
    ASSERT_EQ(cell.contentLabel()->textRanges().size(), 2) << "coloured at once, no waiting";
    EXPECT_EQ(cell.contentLabel()->textRanges().at(1).start, 2);
    // Against the real clock that date is a past day, so it reads month/day.
    EXPECT_EQ(cell.timeLabel()->text(), "02/18");

    cell.configureCell(second, {"放量"}); // reused for a post without the word
    EXPECT_EQ(cell.contentLabel()->text(), second.summary);
    EXPECT_TRUE(cell.contentLabel()->textRanges().isEmpty()) << "white, as no word occurs";
    EXPECT_EQ(cell.timeLabel()->text(), "") << "no readable time";

    // An empty word list leaves no ranges, even for a summary that contains the word.
    cell.configureCell(first, {});
    EXPECT_EQ(cell.contentLabel()->text(), first.summary);
    EXPECT_TRUE(cell.contentLabel()->textRanges().isEmpty()) << "no keywords, no colours";
}

TEST(EventMonitorCells, ACellDeletedRightAfterItsConfigurationLeavesNothingBehind)
{
    qmres::init();
    alerts::MonitorPostRecord post;
    post.summary = QString("今日放量上涨，").repeated(50);
    for (int i = 0; i < 50; ++i) {
        // Each cell is destroyed at the end of its iteration, right after configureCell returns.
        auto cell = std::make_unique<alerts::MonitorMicroblogCell>();
        cell->configureCell(post, {"放量", "上涨"});
    }
    // Nothing of a cell waits on the main loop or on another thread (the sanitized
    // build reads what a late call would touch).
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    // A cell deleted by its list while shown: the same.
    auto shown = std::make_unique<alerts::MonitorMicroblogCell>();
    shown->configureCell(post, {"放量"});
    // The QPointer lets the test observe the label's destruction without touching freed memory.
    const QPointer<ui::Label> text = shown->contentLabel();
    EXPECT_EQ(text->textRanges().size(), 2);
    shown.reset();
    EXPECT_TRUE(text.isNull()) << "its views went with it";
}

TEST(EventMonitorHeader, HeightLegendsAndPalette)
{
    EXPECT_FLOAT_EQ(alerts::EventMonitorScreen::headViewHeightOf(375), 125.0f + 560.0f);
    // Four entries: two lines of two.
    const qreal w = 375;
    // Each legend is half the width (187.5) and 20 high. Rows start at y 175 and 205, 30 apart,
    // and indexes fill left then right.
    const QList<QRectF> frames{{0, 175, 187.5, 20}, {187.5, 175, 187.5, 20}, {0, 205, 187.5, 20}, {187.5, 205, 187.5, 20}};
    for (int i = 0; i < frames.size(); ++i)
        EXPECT_EQ(alerts::EventMonitorScreen::legendFrame(i, w, w), frames.at(i)) << i;
    // Only the first entry and entry 7 are pinned here.
    const auto &palette = alerts::EventMonitorScreen::arrAliceColor();
    EXPECT_EQ(palette.at(0), QColor(30, 136, 229));
    EXPECT_EQ(palette.at(7), QColor(98, 185, 0));
}

TEST(EventMonitorHeader, MoreSlicesThanColoursTakeThePaletteInTurn)
{
    alerts::EventMonitorScreen monitor;
    // Slice indexes past the palette wrap around, so 8 takes the colour of 0.
    EXPECT_EQ(monitor.colorForSliceAtIndex(8), monitor.colorForSliceAtIndex(0));
    EXPECT_EQ(monitor.colorForSliceAtIndex(9), QColor(54, 199, 184));
    // A fresh monitor has no slices, and its header height is the static rule applied to the
    // current screen width.
    EXPECT_EQ(monitor.numberOfSlicesInPieChart(), 0);
    EXPECT_EQ(monitor.heightForHeadView(), qreal(alerts::EventMonitorScreen::headViewHeightOf(ui::Screen::width())));
}

TEST(EventMonitorHeader, TouchDirection)
{
    ui::Window window;
    auto *root = new ui::ViewController();
    window.setRootViewController(root);
    // The window is shown so the simulated finger's events reach the view.
    window.makeKeyAndVisible();
    auto *view = new alerts::DragDirectionView(QRectF(0, 200, 375, 100), root->view());
    // What a screen might show above the view once the finger moves: it reaches past the
    // view's top, so the view's widget grows while the finger is down.
    auto *hint = new ui::View(view);
    hint->setFrame(150, -40, 80, 30);
    hint->setBackgroundColor(Qt::gray);
    hint->setHidden(true);
    QList<bool> ups;
    // Each emission records whether the finger is above its press point, and it reveals the hint
    // that lies outside the view's original bounds.
    qmtest::ScopedSubscription d = view->touchSignal().subscribe([&](bool up) {
        ups << up;
        hint->setHidden(false);
    });
    qmtest::Finger finger(view);
    // The press is at y 50. Moves to 40 and 45 are above it (true); 60 and 55 are below it
    // (false).
    finger.press({50, 50});
    for (const qreal y : {40.0, 45.0, 60.0, 55.0})
        finger.move({50, y});
    finger.release({50, 55});
    EXPECT_EQ(ups, (QList<bool>{true, true, false, false})) << "higher or lower than where the finger went down";
    // Unsubscribes before the lambda's captures go out of scope.
    d.dispose();
}

} // namespace

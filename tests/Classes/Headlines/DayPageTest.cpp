// A day page with its card deck and cards, on screen: cards reused for other headlines
// forward only their new one, a reused page ends its old subscriptions, swipes by drag
// move the deck while a sideways drag does not, a card brought back comes in opaque and
// only moves, only the front card ticks, and a card shows its headline's texts, "无" for
// missing relations and the loading picture.
#include "tests/support/ViewTestAccess.h"
#include "Classes/Headlines/DayPageCell.h"
#include "Classes/Headlines/CarouselDepth.h"
#include "Classes/Headlines/HeadlineStore.h"
#include "Classes/Headlines/HeadlineCardView.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/RealAnimations.h"
#include "tests/support/AppTest.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Taps.h"

#include <QFontMetricsF>
#include <QTest>

#include <cmath>

namespace {

// A real mouse drag on `widget`: press, a few moves, release (points in the widget).
void drag(QWidget *widget, QPoint from, QPoint to)
{
    // Six intermediate moves on the straight line between the points. For a 120-point upward drag,
    // each step goes 20 points further up.
    constexpr int kSteps = 6;
    qmtest::Finger(widget).press(from);
    for (int i = 1; i <= kSteps; ++i)
        qmtest::Finger(widget).move(from + (to - from) * i / kSteps);
    qmtest::Finger(widget).release(to);
}

QList<headlines::HeadlineRecord> day(int count, const QString &tag = QStringLiteral("h"))
{
    QList<headlines::HeadlineRecord> list;
    for (int i = 0; i < count; ++i) {
        headlines::HeadlineRecord r;
        r._id = tag + QString::number(i);
        r.title = QStringLiteral("标题 %1").arg(i);
        r.summary = QStringLiteral("摘要 %1").arg(i);
        r.publishedAt = QStringLiteral("2016-03-05T15:30:00.000Z");
        headlines::RelatedStockRecord stock;
        stock.name = QStringLiteral("嘉穗控股");
        stock.eCode = QStringLiteral("SZ000001");
        headlines::RelatedStockRecord second;
        second.name = QStringLiteral("青禾电气");
        second.eCode = QStringLiteral("SH600000");
        r.stocks = {stock, second};
        core::models::ThemeRecord theme;
        theme.name = QStringLiteral("锂电池");
        r.themes = {theme};
        list.append(r);
    }
    return list;
}

class DayPageTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        qmres::init();
        // The shared store's influence map outlives each test, so it is cleared on both sides to
        // keep one test's entries from showing up in another.
        headlines::HeadlineStore::shared().powerMap().clear();
        _window = std::make_unique<ui::Window>();
        auto *root = new ui::ViewController();
        _window->setRootViewController(root);
        _window->makeKeyAndVisible();
        _page = new headlines::DayPageCell(root->view());
        // The page is 355 × 554, placed 10 from the left in the root view.
        _page->setFrame(10, 0, 355, 554);
        _page->layoutIfNeeded();
    }
    void TearDown() override
    {
        _window.reset();
        headlines::HeadlineStore::shared().powerMap().clear();
        AppTest::TearDown();
    }
    headlines::CardDeckView *deck() const { return _page->slideView(); }
    // The front card is tagged 100 + currentIndex, the same rule the deck-state tests check with
    // kTagBase.
    headlines::HeadlineCardView *front() const { return deck()->cardWithTag(100 + deck()->currentIndex()); }

    std::unique_ptr<ui::Window> _window;
    headlines::DayPageCell *_page = nullptr;
};

TEST_F(DayPageTest, ACardReusedForAnotherHeadlineForwardsOnlyTheNewOne)
{
    _page->reloadDataWithDatas(day(10), 0);
    // Card of headline 3: asked at the first swipe, it flies out at the fourth and is
    // handed out again for headline 7 at the fifth.
    deck()->swipeUp();
    // The first swipe puts the index at 1, and headline 3 is requested for slot 2. The swipes
    // below take the index to 5: this card flies out going from 3 to 4 and is reused for headline
    // 7 going from 4 to 5.
    headlines::HeadlineCardView *card = deck()->cardWithTag(103);
    ASSERT_NE(card, nullptr);
    for (int i = 0; i < 4; ++i)
        deck()->swipeUp();
    // Ends the queued flights so the flown card is back in the reuse slot and handed out again.
    ui::Animation::finishAll();
    ASSERT_EQ(deck()->cardWithTag(107), card);
    EXPECT_EQ(card->model()->_id, QStringLiteral("h7"));
    // On to its headline, where a finger reaches the card.
    deck()->swipeUp();
    // Index 5 to 7 puts headline 7's card in front, where a tap reaches it.
    deck()->swipeUp();
    ui::Animation::finishAll();
    ASSERT_EQ(front(), card);
    ASSERT_TRUE(qmtest::runQueuedCalls()); // the layout the swipes asked for

    QStringList stocks;
    QStringList selected;
    reactive::CompositeDisposable bag;
    bag.add(_page->relativeStock().subscribe([&](const headlines::HeadlineRecord &r) { stocks.append(r._id); }));
    bag.add(_page->itemsSelectedSignal().subscribe([&](const headlines::HeadlineRecord &r) { selected.append(r._id); }));
    // Only the card's current headline, h7, may come out. The h3 it showed before must not.
    qmtest::tap(card->stockMoreButton());
    EXPECT_EQ(stocks, QStringList{QStringLiteral("h7")});

    // A real tap on the card's title selects it.
    headlines::HeadlineCardView *frontCard = front();
    ASSERT_TRUE(qmtest::runQueuedCalls()); // the layout the swipe asked for
    const QPoint title = frontCard->titleLabel()->mapTo(frontCard, QPoint(5, 5));
    qmtest::tapAt(frontCard, title);
    EXPECT_EQ(selected, QStringList{frontCard->model()->_id});
}

TEST_F(DayPageTest, AReusedPageNoLongerDeliversToEarlierSubscriptions)
{
    _page->reloadDataWithDatas(day(3), 0);
    QStringList before;
    QStringList after;
    QList<int> pages;
    reactive::CompositeDisposable bag;
    bag.add(_page->powerSignal().subscribe([&](const headlines::HeadlineRecord &r) { before.append(r._id); }));
    bag.add(_page->pageChangeSignal().subscribe([&](int n) { pages.append(n); }));
    ASSERT_TRUE(qmtest::runQueuedCalls()); // the layout the reload asked for: the cards' buttons in place
    // Before reuse, the influence button delivers the first page's h0 to the first subscription.
    qmtest::tap(front()->influenceButton());
    EXPECT_EQ(before, QStringList{QStringLiteral("h0")});

    // After reuse and a reload with the "x" headlines, the old power and page subscriptions must
    // get nothing. Neither the tap nor the swipe below reaches them, which is why pages stays
    // empty.
    _page->prepareForReuse();
    _page->reloadDataWithDatas(day(3, QStringLiteral("x")), 0);
    bag.add(_page->powerSignal().subscribe([&](const headlines::HeadlineRecord &r) { after.append(r._id); }));
    ASSERT_TRUE(qmtest::runQueuedCalls());
    qmtest::tap(front()->influenceButton());
    deck()->swipeUp();
    EXPECT_EQ(before, QStringList{QStringLiteral("h0")});
    EXPECT_EQ(after, QStringList{QStringLiteral("x0")});
    EXPECT_TRUE(pages.isEmpty());
}

TEST_F(DayPageTest, PageChangesAndTheSwipePastTheLastCard)
{
    // With two headlines: up to 1 gives page 1; up again at the last one emits nextCell once and
    // no page; down to 0 gives page 0; down at 0 does nothing.
    _page->reloadDataWithDatas(day(2), 0);
    QList<int> pages;
    int ends = 0;
    reactive::CompositeDisposable bag;
    bag.add(_page->pageChangeSignal().subscribe([&](int n) { pages.append(n); }));
    bag.add(_page->nextCellSignal().subscribe([&](reactive::Unit) { ++ends; }));
    deck()->swipeUp();
    deck()->swipeUp();
    deck()->swipeDown();
    deck()->swipeDown();
    EXPECT_EQ(pages, (QList<int>{1, 0}));
    EXPECT_EQ(ends, 1);
}

TEST_F(DayPageTest, ACardBroughtBackIsOpaqueAtOnceAndOnlyMoves)
{
    _page->reloadDataWithDatas(day(5), 0);
    deck()->swipeUp();
    ui::Animation::finishAll();

    // From here on, animations keep running until finishAll, so the card can be looked at while it
    // is still moving.
    const RealAnimations real;
    deck()->swipeDown();
    headlines::HeadlineCardView *back = front();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->model()->_id, QStringLiteral("h0"));
    EXPECT_GT(ui::Animation::runningCount(), 0) << "still on its way in";
    // What is drawn at the start of the move: the white card, not a fading one.
    const QImage drawn = back->grab().toImage();
    EXPECT_EQ(qAlpha(drawn.pixel(drawn.rect().center())), 255);
    EXPECT_DOUBLE_EQ(back->alpha(), 1.0);
    ui::Animation::finishAll();
    // Once finished, the card sits exactly in slot 0's frame for the deck's bounds.
    EXPECT_EQ(back->frame(), headlines::CardDeckState::slotFrame(0, deck()->bounds().size()));
    EXPECT_DOUBLE_EQ(back->alpha(), 1.0);
    EXPECT_FALSE(back->isHidden());
}

TEST_F(DayPageTest, AVerticalDragSwipesTheDeckAndASidewaysDragDoesNot)
{
    _page->reloadDataWithDatas(day(5), 0);
    QWidget *bg = deck()->bgView();
    const QPoint middle(bg->width() / 2, bg->height() / 2);
    // A 120-point drag to the right leaves the deck at index 0. Dragging up 120 points swipes up,
    // and dragging down swipes back.
    drag(bg, middle, middle + QPoint(120, 0));
    EXPECT_EQ(deck()->currentIndex(), 0);
    drag(bg, middle, middle - QPoint(0, 120));
    ui::Animation::finishAll();
    EXPECT_EQ(deck()->currentIndex(), 1);
    drag(bg, middle, middle + QPoint(0, 120));
    ui::Animation::finishAll();
    EXPECT_EQ(deck()->currentIndex(), 0);
    EXPECT_EQ(front()->model()->_id, QStringLiteral("h0"));
    EXPECT_FALSE(front()->isHidden());
}

TEST_F(DayPageTest, OnlyTheFrontCardTicksAndNothingTicksAfterEndTimer)
{
    // h0 and h1 get the same effect. h2 has no entry, so card 102 reads "--".
    core::models::InfluenceMap &map = headlines::HeadlineStore::shared().powerMap();
    for (const QString &id : {QStringLiteral("h0"), QStringLiteral("h1")}) {
        core::models::InfluenceRecord r;
        r.rid = id;
        r.effect = 0.0123456789;
        map.insert(id, r);
    }
    _page->reloadDataWithDatas(day(3), 0);
    // The reload has already shown h0 once, so the stored value is scaled: 1.11111110%.
    EXPECT_EQ(front()->percentCountLabel()->text(), QStringLiteral("1.11111110%"));
    EXPECT_EQ(deck()->cardWithTag(102)->percentCountLabel()->text(), QStringLiteral("--"));
    _page->startTimer();
    EXPECT_TRUE(deck()->isTimerRunning());
    deck()->setRandomSource([] { return quint32(17); }); // 17 % 10 = 7
    deck()->getRandomNumber();
    // Only the front card is ticked, so only its read-out and stored effect change.
    EXPECT_EQ(front()->percentCountLabel()->text(), QStringLiteral("1.11111117%"));
    // The ticked text still carries exactly one styled range for its leading digits.
    EXPECT_EQ(front()->percentCountLabel()->textRanges().size(), 1);
    EXPECT_NEAR(map.value(QStringLiteral("h0")).effect, 0.01111111101 + 7e-10, 1e-16);
    // h1 was displayed by the card behind, so its value was scaled once, but it was not ticked.
    EXPECT_NEAR(map.value(QStringLiteral("h1")).effect, 0.01111111101, 1e-16) << "the card behind does not tick";
    _page->endTimer();
    EXPECT_FALSE(deck()->isTimerRunning());
}

TEST_F(DayPageTest, ACardShowsItsHeadlineAndNoneForMissingRelations)
{
    QList<headlines::HeadlineRecord> records = day(1);
    _page->reloadDataWithDatas(records, 0);
    headlines::HeadlineCardView *card = front();
    // The time 15:30 UTC shows as 23:30 China time, under the ribbon "03月05日".
    EXPECT_EQ(card->titleLabel()->text(), QStringLiteral("标题 0"));
    EXPECT_EQ(card->markLabel()->text(), QStringLiteral("03月05日"));
    EXPECT_EQ(card->timeLabel()->text(), QStringLiteral("2016-03-05 23:30"));
    // Of the two stocks, the card shows only the first one's name, and its code without the "SZ"
    // prefix.
    EXPECT_EQ(card->companyNameLabel()->text(), QStringLiteral("嘉穗控股")) << "the first stock only";
    EXPECT_EQ(card->stockCodeLabel()->text(), QStringLiteral("000001"));
    EXPECT_EQ(card->sectorLabel()->text(), QStringLiteral("锂电池"));
    EXPECT_EQ(card->percentCountLabel()->text(), QStringLiteral("--"));

    // A bare record has no stocks, themes, summary or time.
    headlines::HeadlineRecord bare;
    bare._id = QStringLiteral("bare");
    bare.title = QStringLiteral("无关联");
    _page->reloadDataWithDatas({bare}, 0);
    // With one headline, the reload configures the same front card again rather than making a new
    // one.
    ASSERT_EQ(front(), card) << "the same card, configured again";
    EXPECT_EQ(card->companyNameLabel()->text(), QStringLiteral("无"));
    EXPECT_TRUE(card->stockCodeLabel()->text().isEmpty());
    EXPECT_EQ(card->sectorLabel()->text(), QStringLiteral("无"));
    EXPECT_TRUE(card->contentLabel()->text().isEmpty());
    EXPECT_TRUE(card->markLabel()->text().isEmpty());
    // The loading picture is shown for the image.
    EXPECT_EQ(card->imageView()->image().name(), QStringLiteral("headline_loading.png"));
}

TEST_F(DayPageTest, TheSummaryIsCutOnTheLastLineThatFits)
{
    QList<headlines::HeadlineRecord> records = day(1);
    // 400 copies of one character, far more than the summary label can hold.
    records[0].summary = QString(400, QChar(0x6587));
    _page->reloadDataWithDatas(records, 0);
    _page->layoutIfNeeded();
    front()->layoutIfNeeded();
    ui::Label *summary = front()->contentLabel();
    const QStringList lines = ui::ViewTestAccess::displayedLines(*summary);
    ASSERT_FALSE(lines.isEmpty());
    // The line count is the label's height, rounded, divided by 25. A 250-point label gives 10
    // lines, and the last one must end in an ellipsis.
    EXPECT_EQ(lines.size(), int(summary->height() + 0.5) / 25);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
}

// The label of `parent` (at any depth) that reads `text`.
ui::Label *labelReading(const QWidget *parent, const QString &text)
{
    // Searches every descendant and returns the first label with that text, or null if there is
    // none.
    for (ui::Label *label : parent->findChildren<ui::Label *>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// The separator along the top of a row: the one child thinner than a point.
const ui::View *separatorOf(const QWidget *row)
{
    // Separators are 0.3 or 0.5 tall, so the first direct child under one point tall is taken to
    // be the row's separator.
    for (const ui::View *child : row->findChildren<ui::View *>(Qt::FindDirectChildrenOnly)) {
        if (child->frame().height() < 1)
            return child;
    }
    return nullptr;
}

// The row's "更多" arrow: its one picture.
const ui::View *arrowOf(const QWidget *row)
{
    const QList<ui::ImageView *> pictures = row->findChildren<ui::ImageView *>(Qt::FindDirectChildrenOnly);
    // The arrow is found only when the row has exactly one direct picture child; otherwise null.
    return pictures.size() == 1 ? pictures.first() : nullptr;
}

TEST_F(DayPageTest, ACardsPartsLieWhereItsLayoutPutsThem)
{
    core::models::InfluenceRecord power;
    power.rid = QStringLiteral("h0");
    power.effect = 0.0123456789;
    headlines::HeadlineStore::shared().powerMap().insert(power.rid, power);
    _page->reloadDataWithDatas(day(1), 0);
    headlines::HeadlineCardView *card = front();
    ASSERT_NE(card, nullptr);
    card->layoutIfNeeded();

    const qreal H = ui::Screen::height();
    const qreal w = card->width();
    // Heights scale with the screen from a 667-point design: on a 667-point screen a row is 45
    // tall and the picture 140.
    const qreal rowHeight = 45 / 667.0 * H;
    const auto widthOf = [](const ui::Label *label) {
        // Widths are rounded up to whole points, as the card's layout is expected to do.
        return std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text()));
    };
    // The read-out "1.11111110%": the integer part, the point and two decimals at system 20, the
    // rest in its own bold.
    ui::Label *readOut = card->percentCountLabel();
    ASSERT_EQ(readOut->text(), QStringLiteral("1.11111110%"));
    // The read-out's width is the advance of "1.11" at system size 20 plus the rest, "111110%", in
    // the label's own font, rounded up together.
    const qreal readOutWidth = std::ceil(QFontMetricsF(ui::Font::systemFontOfSize(20)).horizontalAdvance(QStringLiteral("1.11"))
                                         + QFontMetricsF(readOut->font()).horizontalAdvance(QStringLiteral("111110%")));

    ui::Button *influenceRow = card->influenceButton();
    ui::View *stockRow = card->stockButton();
    ui::View *themeRow = card->themeButton();
    const ui::Label *influenceCaption = labelReading(influenceRow, QStringLiteral("全网影响力"));
    const ui::Label *stockCaption = labelReading(stockRow, QStringLiteral("相关个股"));
    const ui::Label *themeCaption = labelReading(themeRow, QStringLiteral("相关题材"));
    const ui::Label *stockMore = labelReading(stockRow, QStringLiteral("更多"));
    const ui::Label *themeMore = labelReading(themeRow, QStringLiteral("更多"));
    for (const ui::View *part : std::initializer_list<const ui::View *>{
             influenceCaption, stockCaption, themeCaption, stockMore, themeMore, separatorOf(influenceRow),
             separatorOf(stockRow), separatorOf(themeRow), arrowOf(stockRow), arrowOf(themeRow)})
        ASSERT_NE(part, nullptr);
    const ui::Label *name = card->companyNameLabel();
    const ui::Label *code = card->stockCodeLabel();
    const ui::Label *theme = card->sectorLabel();
    const qreal nameWidth = widthOf(name);
    const qreal nameHeight = 15 / 667.0 * H;
    // The stock name is centred in its row both ways. The code sits 5 to its right with the same
    // bottom edge.
    const QRectF nameFrame((w - nameWidth) / 2, (rowHeight - nameHeight) / 2, nameWidth, nameHeight);
    const qreal codeHeight = std::ceil(QFontMetricsF(code->font()).height());
    const QRectF codeFrame(nameFrame.right() + 5, nameFrame.bottom() - codeHeight, widthOf(code), codeHeight);
    const QRectF themeFrame((w - widthOf(theme)) / 2, 0, widthOf(theme), rowHeight);
    const QRectF picture(10, 15, w - 20, 140 / 667.0 * H);
    // The three rows are stacked at the card's bottom: influence, then stock, then theme, each one
    // row high.
    const QRectF influenceFrame(0, card->height() - 3 * rowHeight, w, rowHeight);
    // A 16 × 16 arrow, 10 in from the right edge and centred in the row.
    const QRectF moreArrow(w - 10 - 16, (rowHeight - 16) / 2, 16, 16);

    const struct {
        const char *part;
        QRectF frame;
        QRectF expected;
    } kParts[] = {
        {"picture", card->imageView()->frame(), picture},
        {"title", card->titleLabel()->frame(),
         QRectF(10, picture.bottom() + 15, w - 20, card->titleLabel()->frame().height())},
        {"time", card->timeLabel()->frame(),
         QRectF(10, influenceFrame.top() - 10 - 12 / 667.0 * H, w - 20, 12 / 667.0 * H)},
        {"summary", card->contentLabel()->frame(),
         QRectF(QPointF(10, card->titleLabel()->frame().bottom()), QPointF(w - 10, card->timeLabel()->frame().top() - 10))},
        {"influence row", influenceRow->frame(), influenceFrame},
        {"stock row", stockRow->frame(), influenceFrame.translated(0, rowHeight)},
        {"theme row", themeRow->frame(), influenceFrame.translated(0, 2 * rowHeight)},

        {"influence caption", influenceCaption->frame(), QRectF(10, 0, widthOf(influenceCaption), rowHeight)},
        {"influence read-out, 50 after the caption and as wide as its text", readOut->frame(),
         QRectF(10 + widthOf(influenceCaption) + 50, (rowHeight - 24) / 2, readOutWidth, 24)},
        {"influence separator", separatorOf(influenceRow)->frame(), QRectF(0, 1, w, 0.3)},

        {"stock caption", stockCaption->frame(), QRectF(10, 0, widthOf(stockCaption), rowHeight)},
        {"stock name", name->frame(), nameFrame},
        {"stock code", code->frame(), codeFrame},
        {"stock detail button", card->stockDetailButton()->frame(),
         QRectF(nameFrame.left(), 0, codeFrame.right() - nameFrame.left(), rowHeight)},
        {"stock separator", separatorOf(stockRow)->frame(), QRectF(0, 1, w, 0.5)},
        {"stock more label", stockMore->frame(), QRectF(w - 27 - widthOf(stockMore), 0, widthOf(stockMore), rowHeight)},
        {"stock more arrow", arrowOf(stockRow)->frame(), moreArrow},
        {"stock more button", card->stockMoreButton()->frame(),
         QRectF(QPointF(stockMore->frame().left(), 0), QPointF(w, rowHeight))},

        {"theme caption", themeCaption->frame(), QRectF(10, 0, widthOf(themeCaption), rowHeight)},
        {"theme name", theme->frame(), themeFrame},
        {"theme detail button", card->topicDetailButton()->frame(), themeFrame},
        {"theme separator", separatorOf(themeRow)->frame(), QRectF(0, 1, w, 0.3)},
        {"theme more label", themeMore->frame(), QRectF(w - 27 - widthOf(themeMore), 0, widthOf(themeMore), rowHeight)},
        {"theme more arrow", arrowOf(themeRow)->frame(), moreArrow},
        {"theme more button", card->topicMoreButton()->frame(),
         QRectF(QPointF(themeMore->frame().left(), 0), QPointF(w, rowHeight))},
    };
    constexpr qreal kTolerance = 0.01;
    for (const auto &p : kParts) {
        SCOPED_TRACE(p.part);
        EXPECT_NEAR(p.frame.left(), p.expected.left(), kTolerance);
        EXPECT_NEAR(p.frame.top(), p.expected.top(), kTolerance);
        EXPECT_NEAR(p.frame.width(), p.expected.width(), kTolerance);
        EXPECT_NEAR(p.frame.height(), p.expected.height(), kTolerance);
    }
    EXPECT_NEAR(themeRow->frame().bottom(), card->height(), kTolerance) << "the rows sit on the card's bottom";

    // A tick that adds a digit's worth of text keeps the left edge and widens the read-out.
    headlines::HeadlineStore::shared().powerMap()[power.rid].effect = 0.1;
    card->setRandomNumber(0);
    ASSERT_EQ(readOut->text(), QStringLiteral("10.00000000%"));
    card->layoutIfNeeded();
    EXPECT_NEAR(readOut->frame().left(), 10 + widthOf(influenceCaption) + 50, kTolerance);
    EXPECT_NEAR(readOut->frame().width(),
                std::ceil(QFontMetricsF(ui::Font::systemFontOfSize(20)).horizontalAdvance(QStringLiteral("10.00"))
                          + QFontMetricsF(readOut->font()).horizontalAdvance(QStringLiteral("000000%"))),
                kTolerance);
    // Saves an image of the card for inspection, after all checks.
    qmtest::saveScreenshot(card, "headline_card_influence");
}

TEST(DayPageDepth, APageRecedesWithItsDistanceFromTheCentre)
{
    constexpr qreal W = 375;
    const struct {
        qreal d;
        qreal depth;
        qreal scale;
    } cases[] = {{0, 0, 1}, {W / 2, W / 10, 1 / 1.075}, {-W / 2, W / 10, 1 / 1.075}, {W, W / 5, 1 / 1.15}};
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(headlines::CarouselDepth::depth(c.d), c.depth) << c.d;
        EXPECT_DOUBLE_EQ(headlines::CarouselDepth::scale(c.d), c.scale) << c.d;
    }
    // An offset of 1.5 W measured against page 1 of width W is half a page away.
    EXPECT_DOUBLE_EQ(headlines::CarouselDepth::distance(1.5 * W, 1, W), W / 2);
    EXPECT_TRUE(headlines::CarouselDepth::transform(0).isIdentity());
}

TEST(DayPageDepth, TheMainPageIsTheOneSeenAloneBefore)
{
    using ui::IndexPath;
    headlines::CarouselDepth depth;
    // A single visible path becomes the main one, with nothing moving in.
    depth.update({IndexPath::forRow(0, 2)});
    EXPECT_EQ(depth.mainIndexPath(), IndexPath::forRow(0, 2));
    EXPECT_FALSE(depth.movingInIndexPath());
    depth.update({IndexPath::forRow(0, 2), IndexPath::forRow(0, 3)});
    EXPECT_EQ(depth.mainIndexPath(), IndexPath::forRow(0, 2));
    EXPECT_EQ(depth.movingInIndexPath(), IndexPath::forRow(0, 3));
    // When the main page stays visible, it stays main, and the other visible page is the one
    // moving in, on either side.
    depth.update({IndexPath::forRow(0, 1), IndexPath::forRow(0, 2)});
    EXPECT_EQ(depth.mainIndexPath(), IndexPath::forRow(0, 2));
    EXPECT_EQ(depth.movingInIndexPath(), IndexPath::forRow(0, 1));
    // Rows 1 and 2 are tracked after the last pass; row 3, from the pass before, is not.
    EXPECT_TRUE(depth.isTracked(1));
    EXPECT_FALSE(depth.isTracked(3));
    depth.update({});
    EXPECT_EQ(depth.mainIndexPath(), IndexPath::forRow(0, 2)) << "an empty pass keeps what it had";
}

} // namespace

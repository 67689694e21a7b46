// The headlines tab.
//
//   DeckSwipe        a swipe of a day's deck (the stack laid out again, the new card
//                    configured) and a paint of its three cards. Budget: a quarter of a
//                    60 Hz frame, 4.2 ms.
//   CarouselStep     one step of the carousel between two days: the visible pages laid
//                    out with their depth and both scaled pages painted. Budget: half a
//                    frame, 8.3 ms.
//   CarouselStepWithPictures/cached
//                    the carousel moved a whole day on (through the seven days and back to
//                    the first), the page coming into view showing its cards with their
//                    headlines' pictures (4 x 3 PNGs from the local test gateway), until
//                    every card on it shows its picture. cached 1: the pictures are in the
//                    decoded-picture cache, so they show in the same step; cached 0: the
//                    cache holds nothing (as before it existed), so each step fetches and
//                    decodes them again.
//   MapPageAndPower  a 7-day list page of 140 headlines (1 KB bodies) mapped into days,
//                    and its influence reply merged into the power map. Budget 5 ms.
#include "Classes/Headlines/CarouselLayout.h"
#include "Classes/Headlines/DayPageCell.h"
#include "Classes/Headlines/HeadlineStore.h"
#include "Classes/Headlines/HeadlineFeed.h"
#include "Classes/Headlines/HeadlineCardView.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/CollectionViewDataSource.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/ImageView.h"
#include "Resources/Resources.h"
#include "bench/BenchMain.h"
#include "tools/gateway/Gateway.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

namespace {

constexpr int kDays = 7;
constexpr int kPerDay = 20;

QJsonObject listPage(bool pictures = false)
{
    const QString body = QString(512, QChar(0x6587)); // 1 KB of UTF-16 text
    QJsonArray days;
    for (int d = 0; d < kDays; ++d) {
        QJsonArray day;
        for (int i = 0; i < kPerDay; ++i) {
            day.append(QJsonObject{
                {QStringLiteral("_id"), QStringLiteral("d%1n%2").arg(d).arg(i)},
                {QStringLiteral("title"), QStringLiteral("第%1天的第%2条头条").arg(d).arg(i)},
                {QStringLiteral("summary"), QStringLiteral("摘要，讲述公司公告与行业变化带来的影响。")},
                {QStringLiteral("content"), body},
                {QStringLiteral("publishedAt"), QStringLiteral("2016-03-05T15:30:00.000Z")},
                {QStringLiteral("stocks"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("嘉穗控股")},
                                                                  {QStringLiteral("eCode"), QStringLiteral("SZ000001")}}}},
                {QStringLiteral("themes"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("锂电池")}}}},
            });
            if (pictures) {
                QJsonObject headline = day.last().toObject();
                headline.insert(QStringLiteral("imgKey"), QStringLiteral("bench/d%1n%2.png").arg(d).arg(i));
                day.replace(day.size() - 1, headline);
            }
        }
        days.append(day);
    }
    return {{QStringLiteral("payload"), days},
            {QStringLiteral("pageInfo"), QJsonObject{{QStringLiteral("totalNum"), 1000}}}};
}

QJsonObject powerReply(const QJsonObject &page)
{
    QJsonArray records;
    for (const QJsonValue day : page.value(QStringLiteral("payload")).toArray()) {
        for (const QJsonValue h : day.toArray())
            records.append(QJsonObject{{QStringLiteral("rid"), h.toObject().value(QStringLiteral("_id"))},
                                       {QStringLiteral("effect"), 0.0123456789}});
    }
    return {{QStringLiteral("payload"), records}};
}

headlines::HeadlineFeed loadedFeed(bool pictures = false)
{
    headlines::HeadlineFeed feed;
    feed.applyReply(feed.beginLoad(), listPage(pictures));
    return feed;
}

void DeckSwipe(benchmark::State &state)
{
    qmres::init();
    ui::Animation::setInstant(true);
    const headlines::HeadlineFeed feed = loadedFeed();
    headlines::DayPageCell page;
    page.setFrame(0, 0, 355, 534);
    page.show();
    page.reloadDataWithDatas(feed.dataSource.first(), 0);
    QImage image(355, 534, QImage::Format_ARGB32_Premultiplied);
    bool up = true;
    for (auto _ : state) {
        if (up)
            page.slideView()->swipeUp();
        else
            page.slideView()->swipeDown();
        up = !up;
        QPainter painter(&image);
        page.render(&painter);
    }
}
BENCHMARK(DeckSwipe)->Unit(benchmark::kMillisecond);

// The carousel's data: one page per loaded day.
class Days : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    explicit Days(const headlines::HeadlineFeed &feed) : _feed(feed) {}
    int numberOfSectionsInCollectionView(ui::CollectionView *) override { return _feed.dayCount(); }
    int numberOfItemsInSection(ui::CollectionView *, int) override { return 1; }
    ui::CollectionViewCell *cellForItemAtIndexPath(ui::CollectionView *view, const ui::IndexPath &) override
    {
        auto *page = qobject_cast<headlines::DayPageCell *>(
            view->dequeueReusableCell(QString::fromLatin1(headlines::DayPageCell::kReuseIdentifier)));
        return page ? page : new headlines::DayPageCell();
    }
    void willDisplayCell(ui::CollectionView *, ui::CollectionViewCell *cell, const ui::IndexPath &path) override
    {
        static_cast<headlines::DayPageCell *>(cell)->reloadDataWithDatas(_feed.dataSource.at(path.section), 0);
    }

private:
    const headlines::HeadlineFeed &_feed;
};

// The headlines tab's carousel of `days`, shown at its size on the screen.
const QSizeF kCarouselSize(375, 554);

void showCarousel(ui::CollectionView &carousel, Days &days)
{
    carousel.setFrame(QRectF(QPointF(0, 0), kCarouselSize));
    carousel.show();
    carousel.setPagingEnabled(true);
    headlines::CarouselLayout::install(&carousel);
    carousel.setDataSource(&days);
    carousel.setDelegate(&days);
    carousel.reloadData();
}

void CarouselStep(benchmark::State &state)
{
    qmres::init();
    ui::Animation::setInstant(true);
    const headlines::HeadlineFeed feed = loadedFeed();
    Days days(feed);
    ui::CollectionView carousel(headlines::CarouselLayout::prepareLayout(kCarouselSize));
    showCarousel(carousel, days);
    QImage image(375, 554, QImage::Format_ARGB32_Premultiplied);
    qreal x = 0;
    for (auto _ : state) {
        // Steps of 15 points back and forth between day 0 and day 1.
        x = x >= 360 ? 15 : x + 15;
        carousel.setContentOffset(QPointF(x, 0));
        QPainter painter(&image);
        carousel.render(&painter);
    }
    carousel.setDataSource(nullptr);
    carousel.setDelegate(nullptr);
}
BENCHMARK(CarouselStep)->Unit(benchmark::kMillisecond);

// Whether every card of the pages on screen shows its picture.
bool picturesShown(const ui::CollectionView &carousel, const ui::Image &loading)
{
    for (ui::CollectionViewCell *cell : carousel.visibleCells()) {
        const auto *page = static_cast<headlines::DayPageCell *>(cell);
        if (!QRectF(carousel.contentOffset(), carousel.size()).contains(page->frame().center()))
            continue; // the page leaving the screen
        for (const headlines::HeadlineCardView *card : page->slideView()->findChildren<headlines::HeadlineCardView *>()) {
            if (card->isVisible() && card->model() && card->imageView()->image() == loading)
                return false;
        }
    }
    return true;
}

void CarouselStepWithPictures(benchmark::State &state)
{
    const bool cached = state.range(0) != 0;
    qmres::init();
    ui::Animation::setInstant(true);
    gateway::Gateway gateway;
    gateway.setTickInterval(0);
    if (!gateway.listen()) {
        state.SkipWithError("the gateway did not start");
        return;
    }
    const QByteArray server = qgetenv("QUILLMERE_SERVER");
    qputenv("QUILLMERE_SERVER", gateway.hostPort().toUtf8());
    ui::ImageCache &cache = ui::ImageCache::shared();
    const qint64 capacity = cache.capacity();
    cache.clear();
    cache.setCapacity(cached ? capacity : 0);
    const ui::Image loading = ui::Image::named(QStringLiteral("headline_loading.png"));

    const headlines::HeadlineFeed feed = loadedFeed(true);
    Days days(feed);
    ui::CollectionView carousel(headlines::CarouselLayout::prepareLayout(kCarouselSize));
    showCarousel(carousel, days);
    QImage image(375, 554, QImage::Format_ARGB32_Premultiplied);
    int waits = 0;
    const auto step = [&](qreal x) {
        carousel.setContentOffset(QPointF(x, 0));
        if (!picturesShown(carousel, loading))
            ++waits;
        QDeadlineTimer deadline(5000);
        while (!picturesShown(carousel, loading) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QPainter painter(&image);
        carousel.render(&painter);
        return !deadline.hasExpired();
    };
    // Every day once, so that a cached run starts with their pictures kept.
    bool shown = true;
    for (int day = kDays - 1; day >= 0; --day)
        shown = step(day * 375.0) && shown;
    int gets = 0;
    const auto counted = [&gets](const gateway::LoggedRequest &request) { gets += request.path.startsWith(QLatin1String("/img/")); };
    QObject::connect(&gateway, &gateway::Gateway::requestReceived, &gateway, counted);
    int day = 0;
    waits = 0;
    for (auto _ : state) {
        day = (day + 1) % kDays;
        shown = step(day * 375.0) && shown;
    }
    if (!shown)
        state.SkipWithError("the pictures did not show");
    state.counters["picture_requests_per_step"] = double(gets) / double(state.iterations());
    // Steps whose page came into view without its pictures.
    state.counters["steps_waiting"] = double(waits) / double(state.iterations());
    carousel.setDataSource(nullptr);
    carousel.setDelegate(nullptr);
    cache.setCapacity(capacity);
    cache.clear();
    qputenv("QUILLMERE_SERVER", server);
}
BENCHMARK(CarouselStepWithPictures)->ArgName("cached")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void MapPageAndPower(benchmark::State &state)
{
    const QJsonObject page = listPage();
    const QJsonObject power = powerReply(page);
    for (auto _ : state) {
        headlines::HeadlineFeed feed;
        feed.applyReply(feed.beginLoad(), page);
        core::models::InfluenceMap map;
        for (const core::models::InfluenceRecord &record : headlines::HeadlineStore::powerRecordsOf(power))
            map.insert(record.rid, record);
        benchmark::DoNotOptimize(map.size() + feed.arrAllNewsModel.size());
    }
}
BENCHMARK(MapPageAndPower)->Unit(benchmark::kMillisecond);

} // namespace

QM_WIDGET_BENCHMARK_MAIN();

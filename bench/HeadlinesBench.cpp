// The headlines tab.
//
//   DeckSwipe        a swipe of a day's deck (the stack laid out again, the new card
//                    configured) and a paint of its three cards. Budget: a quarter of a
//                    60 Hz frame, 4.2 ms.
//   CarouselStep     one step of the carousel between two days: the visible pages laid
//                    out with their depth and both scaled pages painted. Budget: half a
//                    frame, 8.3 ms.
//   MapPageAndPower  a 7-day list page of 140 headlines (1 KB bodies) mapped into days,
//                    and its influence reply merged into the power map. Budget 5 ms.
#include "Classes/Headlines/QVNHeadLineFlowLayout.h"
#include "Classes/Headlines/QVNHeadLineCollectionCell.h"
#include "Classes/Headlines/QVNHeadLineViewModel.h"
#include "Classes/Headlines/QVNHeadLinesFeed.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/CollectionViewDataSource.h"
#include "Resources/Resources.h"
#include "bench/BenchMain.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

namespace {

constexpr int kDays = 7;
constexpr int kPerDay = 20;

QJsonObject listPage()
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
                {QStringLiteral("stocks"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("平安银行")},
                                                                  {QStringLiteral("eCode"), QStringLiteral("SZ000001")}}}},
                {QStringLiteral("themes"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("锂电池")}}}},
            });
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

QVNHeadLinesFeed loadedFeed()
{
    QVNHeadLinesFeed feed;
    feed.applyReply(feed.beginLoad(), listPage());
    return feed;
}

void DeckSwipe(benchmark::State &state)
{
    qmres::init();
    ui::Animation::setInstant(true);
    const QVNHeadLinesFeed feed = loadedFeed();
    QVNHeadLineCollectionCell page;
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
    explicit Days(const QVNHeadLinesFeed &feed) : _feed(feed) {}
    int numberOfSectionsInCollectionView(ui::CollectionView *) override { return _feed.dayCount(); }
    int numberOfItemsInSection(ui::CollectionView *, int) override { return 1; }
    ui::CollectionViewCell *cellForItemAtIndexPath(ui::CollectionView *view, const ui::IndexPath &) override
    {
        auto *page = qobject_cast<QVNHeadLineCollectionCell *>(
            view->dequeueReusableCell(QString::fromLatin1(QVNHeadLineCollectionCell::kReuseIdentifier)));
        return page ? page : new QVNHeadLineCollectionCell();
    }
    void willDisplayCell(ui::CollectionView *, ui::CollectionViewCell *cell, const ui::IndexPath &path) override
    {
        static_cast<QVNHeadLineCollectionCell *>(cell)->reloadDataWithDatas(_feed.dataSource.at(path.section), 0);
    }

private:
    const QVNHeadLinesFeed &_feed;
};

void CarouselStep(benchmark::State &state)
{
    qmres::init();
    ui::Animation::setInstant(true);
    const QVNHeadLinesFeed feed = loadedFeed();
    Days days(feed);
    ui::CollectionView carousel(QVNHeadLineFlowLayout::prepareLayout(QSizeF(375, 554)));
    carousel.setFrame(0, 0, 375, 554);
    carousel.show();
    carousel.setPagingEnabled(true);
    QVNHeadLineFlowLayout::install(&carousel);
    carousel.setDataSource(&days);
    carousel.setDelegate(&days);
    carousel.reloadData();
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

void MapPageAndPower(benchmark::State &state)
{
    const QJsonObject page = listPage();
    const QJsonObject power = powerReply(page);
    for (auto _ : state) {
        QVNHeadLinesFeed feed;
        feed.applyReply(feed.beginLoad(), page);
        QVNPowerMap map;
        for (const QVNPowerModel &record : QVNHeadLineViewModel::powerRecordsOf(power))
            map.insert(record.rid, record);
        benchmark::DoNotOptimize(map.size() + feed.arrAllNewsModel.size());
    }
}
BENCHMARK(MapPageAndPower)->Unit(benchmark::kMillisecond);

} // namespace

QM_WIDGET_BENCHMARK_MAIN();

/*
 * Keeps the feed's paging state. beginLoad stamps each load with a rising serial, and applyReply
 * and applyError ignore any load older than the newest page-1 load. A stored-copy reply fills the
 * days but leaves the next page and the finished flag unchanged, so the same load's fresh reply
 * still counts.
 */
#include "Classes/Headlines/HeadlineFeed.h"

#include "Classes/Core/Network/HttpClient.h"

#include <QJsonArray>

#include <cmath>

namespace headlines {

HeadlineFeed::Load HeadlineFeed::beginLoad()
{
    Load load;
    load.page = iPageNum;
    load.shouldArchive = iPageNum == 1 && dataSource.isEmpty();
    load.serial = ++_serials;
    // Only page-1 loads raise the bar. After serials 1 (page 1), 2 (page 2) and 3 (page 1), the
    // replies of loads 1 and 2 are dropped.
    if (load.page == 1)
        _newestPageOne = load.serial;
    bLoadFinished = false;
    return load;
}

HeadlineFeed::Reply HeadlineFeed::applyReply(const Load &load, const QJsonObject &reply)
{
    if (!isCurrent(load))
        return Reply::Dropped;
    // A missing totalNum gives 0, which stops any further paging.
    iTotalPageCount = reply.value(QStringLiteral("pageInfo")).toObject().value(QStringLiteral("totalNum")).toInt();
    if (load.page == 1) {
        dataSource.clear();
        arrAllNewsModel.clear();
    }
    for (const QJsonValue day : reply.value(QStringLiteral("payload")).toArray()) {
        // Only a list of headline objects is a day.
        if (!day.isArray())
            continue;
        const QJsonArray items = day.toArray();
        if (std::any_of(items.begin(), items.end(), [](const QJsonValue &v) { return !v.isObject(); }))
            continue;
        const QList<HeadlineRecord> headlines = HeadlineRecord::mapHeadLines(items);
        // Each new day starts at front card 0. After a page-1 clear, this overwrites the old days'
        // entries, since the indices restart at 0.
        mapPageInfo.insert(int(dataSource.size()), 0);
        dataSource.append(headlines);
        arrAllNewsModel.append(headlines);
    }
    if (reply.value(QString::fromLatin1(core::network::HttpClient::kArchiveFlagKey)).toBool())
        return Reply::Stored;
    iPageNum = load.page + 1;
    bLoadFinished = true;
    return Reply::Fresh;
}

bool HeadlineFeed::applyError(const Load &load)
{
    if (!isCurrent(load))
        return false;
    bLoadFinished = true;
    return dataSource.isEmpty();
}

bool HeadlineFeed::shouldLoadMore(qreal x, qreal width) const
{
    const int days = dayCount();
    // For example, with 5 days 375 wide, more loads once x passes 1125, which is inside the
    // second-to-last day.
    return days >= 2 && x > (days - 2) * width && bLoadFinished && arrAllNewsModel.size() < iTotalPageCount;
}

bool HeadlineFeed::shouldPullReload(qreal x) const
{
    return x < -30 && bLoadFinished;
}

int HeadlineFeed::dayAt(qreal x, qreal width)
{
    // A zero width gives day 0 instead of dividing by zero. Truncation keeps a small negative
    // offset such as -30 at day 0.
    return width > 0 ? int(std::trunc(x / width)) : 0;
}

int HeadlineFeed::headlineCount(int day) const
{
    return day >= 0 && day < dataSource.size() ? int(dataSource.at(day).size()) : 0;
}

QString HeadlineFeed::readOut(int day) const
{
    // For example, front card 2 of a 7-headline day reads "3/7".
    return QStringLiteral("%1/%2").arg(pageInfo(day) + 1).arg(headlineCount(day));
}

int HeadlineFeed::indexInAll(const QString &id) const
{
    for (int i = 0; i < arrAllNewsModel.size(); ++i) {
        if (arrAllNewsModel.at(i)._id == id)
            return i;
    }
    return -1;
}

} // namespace headlines

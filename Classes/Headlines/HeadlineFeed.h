#pragma once

#include "Classes/Headlines/HeadlineRecord.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace headlines {

// The headlines tab's feed rules without widgets: the loaded days, the page to ask
// for next, the running load, the front card of each day and the read-out.
//
// Every load carries its page and a number; a page-1 load started later drops the
// replies of every load started before it, so a late reply of an older load can
// neither empty the days nor put its page first.
class HeadlineFeed {
public:
    struct Load {
        int page = 1;
        bool shouldArchive = false;
        int serial = 0;
    };
    enum class Reply { Dropped, Stored, Fresh };

    // Starts a load of `iPageNum`: asks for the stored copy only for page 1 with no day loaded.
    Load beginLoad();
    // A reply of `load` (stored copy or fresh). Dropped when a newer page-1 load began.
    Reply applyReply(const Load &load, const QJsonObject &reply);
    // The error of `load`; true when the load-failed overlay is to show (no day loaded).
    // An error of a dropped load changes nothing and shows nothing.
    bool applyError(const Load &load);
    [[nodiscard]] bool isCurrent(const Load &load) const { return load.serial >= _newestPageOne; }

    // At the end of a carousel move at offset x, pages `width` wide: load the next page?
    [[nodiscard]] bool shouldLoadMore(qreal x, qreal width) const;
    // At the end of a drag at offset x: reload page 1?
    [[nodiscard]] bool shouldPullReload(qreal x) const;
    [[nodiscard]] static int dayAt(qreal x, qreal width);

    // The front-card index of a day (0 when unknown).
    [[nodiscard]] int pageInfo(int day) const { return mapPageInfo.value(day, 0); }
    // "%ld/%ld": front card + 1 and the day's headline count.
    [[nodiscard]] QString readOut(int day) const;
    [[nodiscard]] int dayCount() const { return int(dataSource.size()); }
    [[nodiscard]] int headlineCount(int day) const;
    // The position of a headline (by id) in the flat list; -1 when absent.
    [[nodiscard]] int indexInAll(const QString &id) const;

    QList<QList<HeadlineRecord>> dataSource;
    QList<HeadlineRecord> arrAllNewsModel;
    int iPageNum = 1;
    int iTotalPageCount = 0;
    bool bLoadFinished = true;
    QHash<int, int> mapPageInfo;

private:
    int _serials = 0;
    int _newestPageOne = 0;
};

} // namespace headlines

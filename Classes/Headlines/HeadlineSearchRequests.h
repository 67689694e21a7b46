#pragma once

#include "Classes/Headlines/HeadlineRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QList>
#include <QString>

namespace headlines {

// The headline search's request: the headlines found for `keyWord`.
class HeadlineSearchRequests {
public:
    QString keyWord;

    // GET "api/news/search/<keyWord>" on the main API: a bare JSON array of headlines.
    // The keyword is one path segment, escaped whole.
    [[nodiscard]] reactive::Signal<QList<HeadlineRecord>> getSearchNewsList() const;
};

} // namespace headlines

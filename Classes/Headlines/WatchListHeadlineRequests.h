#pragma once

#include "Classes/Headlines/HeadlineRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QList>

namespace headlines {

// The headlines that the maker's server relates to the user's watch-list stocks.
class WatchListHeadlineRequests {
public:
    static constexpr char kMethod[] = "api/users/getUserStockRelatedNews";

    // GET of the bare headline array (the bearer goes with it while logged in), mapped
    // to records in the server's order; the request's error otherwise.
    [[nodiscard]] reactive::Signal<QList<HeadlineRecord>> getPortfolioNewsList() const;
};

} // namespace headlines

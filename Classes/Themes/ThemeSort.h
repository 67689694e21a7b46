#pragma once

#include "Classes/Core/Models/FollowedThemeRecord.h"
#include "Classes/Core/Models/InfluenceRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"

#include <QHash>
#include <QList>
#include <QString>

namespace themes {

// The numbers the followed-theme list shows and sorts by.
namespace sorting {

using ThemeQuoteMap = QHash<QString, core::realtime::StockQuoteRecord>;

// The influence record id of a followed theme: its eCode followed by ".index".
[[nodiscard]] QString powerIdOf(const core::models::FollowedThemeRecord &entry);
// The theme's change (its quote's ZhangFu) in single precision; 0 without a quote.
[[nodiscard]] float changeOf(const core::models::FollowedThemeRecord &entry, const ThemeQuoteMap &quotes);
// The theme's influence (`effect` of its record) in single precision; 0 without one.
[[nodiscard]] float influenceOf(const core::models::FollowedThemeRecord &entry, const core::models::InfluenceMap &power);

// `rows` ordered by influence (column 1) or change (column 3), larger first for
// descending (1), smaller first for ascending (0), compared as 32-bit floats; equal
// values keep their order. Another direction or column leaves `rows` as they are.
[[nodiscard]] QList<core::models::FollowedThemeRecord> sorted(const QList<core::models::FollowedThemeRecord> &rows,
                                                    const ThemeQuoteMap &quotes, const core::models::InfluenceMap &power, int column,
                                                    int direction);

} // namespace sorting

} // namespace themes

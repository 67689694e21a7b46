#pragma once

#include <QString>

namespace market {

// What the market lists register their reusable views under: the quote rows and the
// section headers, whose title label carries the tag.
inline const QString kMarketCell = QStringLiteral("marketCell");
inline const QString kSectionHeader = QStringLiteral("sectionHeader");
inline constexpr int kSectionTitleTag = 1;

} // namespace market

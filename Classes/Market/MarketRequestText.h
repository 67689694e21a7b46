#pragma once

#include <QString>
#include <QStringList>

namespace market {

// Texts shared by the market pages' requests.
namespace request_text {

// The block of every A-share, two backslash characters between its segments.
[[nodiscard]] const QString &allAShareBlock();
// Every code followed by a comma, the last one too.
[[nodiscard]] QString codeList(const QStringList &codes);
// Column code → gateway field: 0 "ZhangDie", 2 "ZuiXinJia", 3 "ZhangFu", 4 "FenZhongZhangFu5".
[[nodiscard]] QString sortField(int mainSortType);
// Direction code → "desc=" value: 1 "true", 0 "false", anything else empty.
[[nodiscard]] QString sortDirection(int sortType);
// A value that goes into a request's query: "&", "=", "#", "?", "%", "+" and spaces are
// percent-encoded so that it cannot end its parameter or add another one.
[[nodiscard]] QString queryValue(const QString &value);
// As queryValue() for each code, then codeList().
[[nodiscard]] QString encodedCodeList(const QStringList &codes);

} // namespace request_text

} // namespace market

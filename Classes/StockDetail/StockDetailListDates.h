#pragma once

#include <QString>

namespace stockdetail {

// The list rows' date texts. The gateway stamps items "yyyyMMddHHmmss"; a row
// prints the stamp in `toFormat` through the shared date formatter, setting only
// its format: its time zone stays as its last user set it, so parsing and
// printing use the same zone and the stamp's digits carry over unchanged.
// Any other text (an eight-digit day, an empty field) gives the empty text.
[[nodiscard]] QString stockDetailListDate(const QString &stamp, const QString &toFormat);

} // namespace stockdetail

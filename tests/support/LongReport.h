#pragma once

#include <QByteArray>

namespace qmtest {

// A PDF written like the long reports and statements the reader gets: A4 pages, each with 45
// lines of Chinese text, a ruled table of figures and a line chart, numbered at the foot.
// About 13 KB a page (300 pages weigh about 4 MB). The same `pages` give the same bytes;
// made once per count and kept for the process (making one takes a moment per hundred pages).
// Needs a QGuiApplication.
[[nodiscard]] QByteArray longReportPdf(int pages);

// Words that the report holds: on every page, `kLongReportWordPerPage` times.
inline constexpr char kLongReportWord[] = "报告期内";
inline constexpr int kLongReportWordPerPage = 2;

} // namespace qmtest

/*
 * Shows a stock's event monitor for a parent stock screen: influence and capital charts plus a
 * list for each media source. Each slot in _media keeps its records, loading and filled flags and
 * its request handle. refreshView resets every slot, binds the capital and JunJia subscribers,
 * sends loadDataSource's requests and rebuilds the keyword list from the word file plus the
 * stock's code and name. Replies go to reloadTableView, which parses, sorts newest first and
 * reloads the parent's table; selectMedium fetches a medium the first time it is shown. dispose
 * cancels all requests and runs on reset, on disappearance and on destruction.
 */
#include "Classes/Alerts/EventMonitorScreen.h"

#include "Classes/Alerts/AlertsStyle.h"
#include "Classes/Alerts/MonitorMicroblogCell.h"
#include "Classes/Alerts/MonitorPostCell.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/BaseView.h"
#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Core/BaseUI/LoadingCell.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Classes/StockDetail/PdfPagesView.h" // the reader's header needs it whole
#include "Classes/StockDetail/StockNewsCell.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Classes/Themes/CapitalFlowRingView.h"
#include "Classes/Themes/InfluenceColumnsView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"

#include <QFile>

#include <algorithm>
#include <numeric>

namespace alerts {

namespace {

const QColor kOddRow{40, 40, 40};
const QColor kEvenRow{68, 68, 68};
constexpr qreal kMeasureInset = 50;
constexpr qreal kMeasureLimit = 1000;
// On a 667-point screen the ratios below give a 12-point gap and an 85-point news row; on 812 they
// give about 14.6 and 103.5.
constexpr float kMicroblogGapPerHeight = 0.017991f; // 12 / 667
constexpr float kNewsRowPerHeight = 0.12743628f; // 85 / 667
const QString kWordList = QStringLiteral(":/texts/abnormalHighLightWords.txt");

// Sorts by the time `timeOf` reads with `format` (Beijing time), newest first; an
// unreadable time counts 0, and equal times keep their order.
template <typename T, typename F>
QList<T> newestFirst(const QList<T> &items, const QString &format, F timeOf)
{
    QList<qint64> times;
    times.reserve(items.size());
    for (const T &item : items) {
        const std::optional<QDateTime> time = core::baseui::beijingTime(timeOf(item), format);
        times.append(time ? time->toMSecsSinceEpoch() : 0);
    }
    // Indices are sorted rather than items, so each time is parsed once; stable_sort keeps equal
    // times in input order. Times [5, 0, 9] give the order 2, 0, 1.
    QList<qsizetype> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return times[a] > times[b]; });
    QList<T> out;
    out.reserve(items.size());
    for (qsizetype i : order)
        out.append(items[i]);
    return out;
}

} // namespace

EventMonitorScreen::EventMonitorScreen(QObject *parent)
    : stockdetail::BaseEventMonitorScreen(parent)
    , _viewModel(new stockdetail::EventMonitorRequests(this))
{
    addTableHeaderView();
    _abnormalKeywords = loadAbnormalKeywords(kWordList);
    if (_abnormalKeywords)
        _allKeywords = *_abnormalKeywords;
}

EventMonitorScreen::~EventMonitorScreen()
{
    // Requests are cancelled first so no reply reaches a half-destroyed screen.
    dispose();
    // Cleared so the chart calls into no data source once this screen is gone.
    if (_pieChartView)
        _pieChartView->setDataSource(nullptr);
    // The header lives in the host's cell once shown; the host's table owns it then.
    if (_headView && !_headView->parent())
        delete _headView.data();
}

// Plain rules ---------------------------------------------------------------------

int EventMonitorScreen::sourceTypeOfIndex(int barIndex)
{
    // A bar outside the media gives -1, which selectMedium ignores.
    return barIndex >= 0 && barIndex < kMediaCount ? kSourceTypes[std::size_t(barIndex)] : -1;
}

int EventMonitorScreen::indexOfSourceType(int sourceType)
{
    const auto it = std::find(kSourceTypes.begin(), kSourceTypes.end(), sourceType);
    // An unknown type gives -1, on which getAbnormalDpt, endLoading and reloadTableView return at
    // once.
    return it == kSourceTypes.end() ? -1 : int(it - kSourceTypes.begin());
}

QStringList EventMonitorScreen::keywordsOf(const std::optional<QStringList> &words, const QString &eCode,
                                            const QString &sName)
{
    // Without a word list no keywords are given, not even the code and name.
    if (!words)
        return {};
    QStringList all = *words;
    // The market prefix is cut: "SH600000" adds "600000"; a code with neither SH nor SZ is added
    // whole.
    qsizetype at = eCode.indexOf(QStringLiteral("SH"));
    if (at < 0)
        at = eCode.indexOf(QStringLiteral("SZ"));
    all.append(at < 0 ? eCode : eCode.mid(at + 2));
    all.append(sName);
    return all;
}

std::optional<QStringList> EventMonitorScreen::loadAbnormalKeywords(const QString &path)
{
    QFile file(path);
    // A missing file gives nullopt, unlike a file of blank lines, which gives an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList words;
    for (QString line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // Lines ending in CR are trimmed so files with CRLF line ends read the same; empty lines
        // are dropped.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            words.append(line);
    }
    return words;
}

QList<MonitorPostRecord> EventMonitorScreen::sortListWithArray(const QList<MonitorPostRecord> &posts)
{
    return newestFirst(posts, QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                       [](const MonitorPostRecord &post) { return post.releaseDate; });
}

QList<core::realtime::StockNewsRecord> EventMonitorScreen::sortNewsList(const QList<core::realtime::StockNewsRecord> &news)
{
    return newestFirst(news, QStringLiteral("yyyyMMddHHmmss"),
                       [](const core::realtime::StockNewsRecord &item) { return item.date; });
}

// Capital flow shows no rows, and a load shows one loading row. An empty list still shows one row,
// the empty message. For 7 items it gives 7; for 0 it gives 1.
int EventMonitorScreen::rowCount(bool capitalFlowSelected, bool loading, qsizetype itemCount)
{
    if (capitalFlowSelected)
        return 0;
    if (loading)
        return 1;
    return int(std::max<qsizetype>(itemCount, 1));
}

namespace {

qreal measuredSummary(const QString &summary, qreal screenWidth)
{
    // Measured 50 points narrower than the screen and capped at 1000, so one long summary can't
    // make a huge row.
    const qreal height = ui::Label::heightOfText(summary, core::baseui::adaptiveFont(kMonitorContentFontSize),
                                                 screenWidth - kMeasureInset);
    return std::min(height, kMeasureLimit);
}

} // namespace

qreal EventMonitorScreen::microblogRowHeight(const QString &summary, qreal screenWidth, qreal screenHeight)
{
    // With a 40-point summary on a 667-point screen: 40 + 12 + the cell's fixed height.
    return measuredSummary(summary, screenWidth) + qreal(float(screenHeight) * kMicroblogGapPerHeight) +
           MonitorMicroblogCell::kFixedHeight;
}

qreal EventMonitorScreen::postRowHeight(const QString &summary, qreal screenWidth)
{
    return measuredSummary(summary, screenWidth) + MonitorPostCell::kFixedHeight;
}

qreal EventMonitorScreen::newsRowHeight(qreal screenHeight)
{
    return qreal(float(screenHeight) * kNewsRowPerHeight);
}

// Monitor ----------------------------------------------------------------------------

bool EventMonitorScreen::isLoading(int barIndex) const
{
    // An index outside the media reads as not loading, so no loading row is shown for it.
    return barIndex >= 0 && barIndex < kMediaCount && _media[std::size_t(barIndex)].loading;
}

bool EventMonitorScreen::hasList(int barIndex) const
{
    return barIndex >= 0 && barIndex < kMediaCount && _media[std::size_t(barIndex)].filled;
}

QList<MonitorPostRecord> EventMonitorScreen::postsOf(int barIndex) const
{
    return barIndex >= 0 && barIndex < kMediaCount ? _media[std::size_t(barIndex)].posts
                                                   : QList<MonitorPostRecord>();
}

qsizetype EventMonitorScreen::getItemsCount() const
{
    if (_selectedMedium < 0 || _selectedMedium >= kMediaCount)
        return 0;
    const Medium &medium = _media[std::size_t(_selectedMedium)];
    // The news medium counts its news list; every other medium counts its posts.
    return _selectedMedium == kNewsIndex ? medium.news.size() : medium.posts.size();
}

stockdetail::StockScreen *EventMonitorScreen::stockScreen() const
{
    // Null when the parent isn't a StockScreen; reloads and row taps then do nothing.
    return qobject_cast<stockdetail::StockScreen *>(parentScreen());
}

void EventMonitorScreen::reloadParentTable()
{
    if (stockdetail::StockScreen *screen = stockScreen(); screen && screen->isViewLoaded())
        screen->tableView()->reloadData();
}

void EventMonitorScreen::refreshView()
{
    if (eCode().isEmpty())
        return;
    // Reset disposes everything and empties each medium. Subscribers are bound before
    // loadDataSource so the replies its requests trigger reach them; the keywords then gain the
    // stock's code and name.
    resetDataSources();
    bindSubscribers();
    loadDataSource();
    _allKeywords = keywordsOf(_abnormalKeywords, eCode(), sName());
}

void EventMonitorScreen::resetDataSources()
{
    dispose();
    for (Medium &medium : _media) {
        medium.filled = false;
        medium.loading = false;
        medium.posts.clear();
        medium.news.clear();
    }
    // Back to the bare word list until refreshView adds the code and name.
    _allKeywords = _abnormalKeywords.value_or(QStringList());
}

void EventMonitorScreen::dispose()
{
    for (Medium &medium : _media)
        medium.fetch.dispose();
    _powerGroupStatsDispose.dispose();
    _allPowerDispose.dispose();
    _stockCapitalDispose.dispose();
    _todayCapitalFlowDispose.dispose();
    _junJiaDispose.dispose();
}

void EventMonitorScreen::viewWillDisappear(bool animated)
{
    stockdetail::BaseEventMonitorScreen::viewWillDisappear(animated);
    dispose();
}

void EventMonitorScreen::bindSubscribers()
{
    _stockCapitalDispose.set(_viewModel->getStockCapitalSignal(eCode()).subscribe(
        reactive::guard(this, [this](const std::optional<stockdetail::EventMonitorRequests::CapitalMap> &map) {
            // A nil map draws the chart from an empty map instead of leaving it as it was.
            if (_powerColumnarView)
                _powerColumnarView->refreshCapitalChartWithDatas(
                    map.value_or(themes::InfluenceColumnsView::CapitalMap()));
        })));
    _todayCapitalFlowDispose.set(
        _viewModel->getTodayCapitalFlowSignal(eCode()).subscribe(
            reactive::guard(this, [this](const std::optional<QJsonArray> &rows) {
                // Only the first row of the reply is drawn; a missing or empty reply leaves the
                // view unchanged.
                if (_capitalFlowView && rows && !rows->isEmpty())
                    _capitalFlowView->refreshCapitalFlowWithDatas(rows->at(0).toArray());
            })));
    _junJiaDispose.set(_viewModel->getJunJiaSignal(eCode()).subscribe(
        reactive::guard(this, [this](const core::realtime::MarketReplyRecord &message) {
            const auto &records = message.data().RepDataStkData;
            // The JunJia value of the first record is passed on; a reply with no records is
            // skipped.
            if (_capitalFlowView && !records.isEmpty())
                _capitalFlowView->refreshCapitalFlowWithJunJia(records.first().JunJia());
        })));
}

void EventMonitorScreen::loadDataSource()
{
    if (eCode().isEmpty())
        return;
    getPowerInfo();
    getAbnormalDpt(_currentSourceType);
    _viewModel->getStockCapitalWithCode(eCode());
    // Today's capital-flow and JunJia requests go out only while that tab is selected.
    if (isCapitalFlowSelected())
        getTodayCapital();
}

void EventMonitorScreen::getPowerInfo()
{
    // Both power requests are keyed by the id ridOfCode derives from the code.
    const QString rid = stockdetail::EventMonitorRequests::ridOfCode(eCode());
    // Errors in either power request are swallowed, and the charts keep whatever they last drew.
    _allPowerDispose.set(_viewModel->getAllPowerByIcode(rid).subscribe(
        reactive::guard(this, [this](const std::optional<QList<core::models::InfluenceRecord>> &series) {
            if (_powerColumnarView && series)
                _powerColumnarView->refreshViewWithDatas(*series);
        }),
        [](const reactive::Error &) {}));
    _powerGroupStatsDispose.set(_viewModel->getPowerGroupStatsByIcode(rid).subscribe(
        reactive::guard(this, [this](const std::optional<QList<core::models::InfluenceSourceCountRecord>> &counts) {
            if (!counts)
                return;
            // The new counts replace the previous ones before the indication view and the pie are
            // refreshed.
            _sliceDataSource = *counts;
            addPieChartIndicationView();
            if (_pieChartView)
                _pieChartView->reloadData();
        }),
        [](const reactive::Error &) {}));
}

void EventMonitorScreen::getTodayCapital()
{
    _viewModel->getTodayCapitalFlowWithCode(eCode());
    _viewModel->getJunJiaWithCode(eCode());
}

void EventMonitorScreen::getAbnormalDpt(int sourceType)
{
    const int index = indexOfSourceType(sourceType);
    if (index < 0 || eCode().isEmpty())
        return;
    Medium &medium = _media[std::size_t(index)];
    // Marked loading before the request; the reply or the error clears it.
    medium.loading = true;
    // Both callbacks are guarded, so neither runs once this screen is destroyed; the handle sits
    // in the medium's fetch slot for dispose.
    medium.fetch.set(_viewModel->getAbnormalDptWithEcode(eCode(), sourceType)
                         .subscribe(
                             reactive::guard(this, [this, sourceType](const QJsonObject &reply) {
                                 reloadTableView(sourceType, reply);
                             }),
                             reactive::guard(this, [this, sourceType](const reactive::Error &) {
                                 // An error leaves filled false, so the medium is asked again when
                                 // next selected.
                                 endLoading(sourceType);
                             })));
}

void EventMonitorScreen::endLoading(int sourceType)
{
    const int index = indexOfSourceType(sourceType);
    if (index < 0)
        return;
    _media[std::size_t(index)].loading = false;
    reloadParentTable();
}

void EventMonitorScreen::reloadTableView(int sourceType, const QJsonObject &reply)
{
    const int index = indexOfSourceType(sourceType);
    if (index < 0)
        return;
    const auto payload = reply.constFind(QStringLiteral("payload"));
    if (payload == reply.constEnd()) {
        // Treated as a failure: the medium stays without a list and is asked again when
        // it is selected again.
        endLoading(sourceType);
        return;
    }
    Medium &medium = _media[std::size_t(index)];
    const QJsonArray items = payload->toArray();
    medium.posts.clear();
    medium.news.clear();
    // The news medium maps StockNewsRecord; every other medium maps MonitorPostRecord.
    if (index == kNewsIndex) {
        QList<core::realtime::StockNewsRecord> news;
        for (const QJsonValue value : items) {
            // Items that fail to map are skipped without notice.
            if (auto item = foundation::mapModel<core::realtime::StockNewsRecord>(value))
                news.append(*item);
        }
        medium.news = sortNewsList(news);
    } else {
        QList<MonitorPostRecord> posts;
        for (const QJsonValue value : items) {
            if (auto post = foundation::mapModel<MonitorPostRecord>(value))
                posts.append(*post);
        }
        medium.posts = sortListWithArray(posts);
    }
    // Set from the raw payload: if every item fails to map, the medium still counts as filled, is
    // not asked again and shows the empty row.
    medium.filled = !items.isEmpty();
    medium.loading = false;
    reloadParentTable();
}

void EventMonitorScreen::selectMedium(int barIndex)
{
    const int sourceType = sourceTypeOfIndex(barIndex);
    // An unknown bar leaves the current selection as it was.
    if (sourceType < 0)
        return;
    _selectedMedium = barIndex;
    _currentSourceType = sourceType;
    Medium &medium = _media[std::size_t(barIndex)];
    // Fetched only once: not while filled or already in flight, and not without a code.
    if (!medium.filled && !medium.loading && !eCode().isEmpty()) {
        // Shown as loading now; the request goes out right after the tap returns.
        medium.loading = true;
        foundation::Dispatch::mainAsync(this, [this, sourceType] {
            const int index = indexOfSourceType(sourceType);
            // Checked again because refreshView may have cleared the flags in between, in which
            // case the deferred call sends nothing.
            if (_media[std::size_t(index)].loading && !_media[std::size_t(index)].filled)
                getAbnormalDpt(sourceType);
        });
    }
    // Reloaded at once so the loading row shows before the request goes out.
    reloadParentTable();
}

// Table ------------------------------------------------------------------------------

int EventMonitorScreen::numberOfRowsInSection(ui::TableView &, int) const
{
    return rowCount(isCapitalFlowSelected(), isLoading(_selectedMedium), getItemsCount());
}

qreal EventMonitorScreen::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &indexPath) const
{
    const qreal w = ui::Screen::width();
    const qreal h = ui::Screen::height();
    const int row = indexPath.row;
    // Loading and placeholder rows take the full screen height so the message fills the view.
    if (isLoading(_selectedMedium) || row < 0 || row >= getItemsCount())
        return h;
    if (_selectedMedium == kNewsIndex)
        return newsRowHeight(h);
    const QString &summary = _media[std::size_t(_selectedMedium)].posts.at(row).summary;
    // News rows are a fixed fraction of the screen height. Microblog rows add a scaled gap to the
    // measured summary; other posts add only their fixed height.
    return _selectedMedium == kMicroblogIndex ? microblogRowHeight(summary, w, h) : postRowHeight(summary, w);
}

ui::TableViewCell *EventMonitorScreen::cellForRowAtIndexPath(ui::TableView &tableView, const ui::IndexPath &indexPath)
{
    const int row = indexPath.row;
    // The placeholder covers both a load and the single row rowCount gives for an empty list.
    if (isLoading(_selectedMedium) || row < 0 || row >= getItemsCount()) {
        const QString identifier = QStringLiteral("loadingCell");
        auto *cell = tableView.dequeueReusableCell<core::baseui::LoadingCell>(identifier);
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        return cell;
    }
    if (_selectedMedium == kNewsIndex) {
        const QString identifier = QStringLiteral("dynamicMonitorZiXunCell");
        // Cells here are only styled; willDisplayCell fills them.
        auto *cell = tableView.dequeueReusableCell<stockdetail::StockNewsCell>(identifier);
        cell->setTimeColor(kTextGrey);
        cell->setUnderLineViewHidden(true);
        return cell;
    }
    if (_selectedMedium == kMicroblogIndex) {
        const QString identifier = QString::fromLatin1(MonitorMicroblogCell::kReuseIdentifier);
        auto *cell = tableView.dequeueReusableCell<MonitorMicroblogCell>(identifier);
        cell->setUnderLineViewHidden(true);
        return cell;
    }
    const QString identifier = QString::fromLatin1(MonitorPostCell::kReuseIdentifier);
    auto *cell = tableView.dequeueReusableCell<MonitorPostCell>(identifier);
    cell->setUnderLineViewHidden(true);
    return cell;
}

void EventMonitorScreen::willDisplayCell(ui::TableView &, ui::TableViewCell *cell, const ui::IndexPath &indexPath)
{
    if (!cell)
        return;
    const int row = indexPath.row;
    // Rows alternate: row 0 takes kEvenRow, row 1 takes kOddRow.
    cell->setBackgroundColor(row % 2 == 1 ? kOddRow : kEvenRow);
    if (auto *loading = qobject_cast<core::baseui::LoadingCell *>(cell)) {
        // The placeholder's text shows the loading message while a fetch runs and the empty text
        // otherwise.
        loading->setCellText(QString::fromUtf8(isLoading(_selectedMedium) ? kLoadingText : kEmptyText));
        return;
    }
    if (row < 0 || row >= getItemsCount())
        return;
    const Medium &medium = _media[std::size_t(_selectedMedium)];
    // Each cell type is filled only when the selected medium matches it, so a cell dequeued for
    // another medium is never fed the wrong list.
    if (auto *news = qobject_cast<stockdetail::StockNewsCell *>(cell)) {
        if (_selectedMedium == kNewsIndex)
            news->configureCell(medium.news.at(row));
    } else if (auto *microblogCell = qobject_cast<MonitorMicroblogCell *>(cell)) {
        // Microblog cells also get the keyword list built from the word file, code and name.
        if (_selectedMedium == kMicroblogIndex)
            microblogCell->configureCell(medium.posts.at(row), _allKeywords);
    } else if (auto *postCell = qobject_cast<MonitorPostCell *>(cell)) {
        if (_selectedMedium != kMicroblogIndex && _selectedMedium != kNewsIndex)
            postCell->configureCell(medium.posts.at(row));
    }
}

void EventMonitorScreen::didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &indexPath)
{
    const int row = indexPath.row;
    stockdetail::StockScreen *screen = stockScreen();
    // Taps do nothing without a parent stock screen, during a load or on the placeholder row.
    if (!screen || isLoading(_selectedMedium) || row < 0 || row >= getItemsCount())
        return;
    const Medium &medium = _media[std::size_t(_selectedMedium)];
    QString link;
    QString title;
    if (_selectedMedium == kNewsIndex) {
        // A news item's link comes from its context field; posts use url.
        link = medium.news.at(row).context;
        title = medium.news.at(row).title;
    } else {
        link = medium.posts.at(row).url;
        title = medium.posts.at(row).title;
    }
    auto *reader = new stockdetail::DocumentReaderScreen();
    reader->loadRequestWithUrl(link);
    reader->setTitle(title);
    // The stock's name is passed to the reader as its keyword.
    reader->setKeyWordStr(screen->sName());
    // The reader is pushed through the parent stock screen.
    screen->pushViewController(reader);
}

} // namespace alerts

/*
 * Runs a search screen that looks up analysts or stocks and opens the chosen result. Edits restart
 * a single-shot timer, and request() runs when it fires or on return. Through the ResearchRequests
 * member, request() fills the inherited data source with QVariant rows of either AnalystRecord or
 * CodeMatchRecord. Before a search, two chip panels show the server's hot words and the stored
 * history, which is kept as one JSON string in UserDefaults. Selecting a row or a chip pushes a
 * detail screen and then records the choice in history, and isStock decides at every step which
 * record kind a QVariant holds.
 */
#include "Classes/Research/ResearchSearchScreen.h"

#include "Classes/Research/AnalystScreen.h"
#include "Classes/Research/StockJudgmentScreen.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/ValueTableViewCell.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace research {

namespace {

// Colours both the segmented control and the border of the search box.
const QColor kTint(90, 150, 255);
const QColor kPlaceholderColor(123, 123, 123);
constexpr qreal kPlaceholderFontSize = 12;
constexpr qreal kRowFontSize = 14;
constexpr qreal kRowHeight = 50;
constexpr qreal kFooterHeight = 0.01;
// The hot panel spans y 84 to 284, and the history panel sits directly below it from 284 to 484.
constexpr qreal kPanelTop = 84;
constexpr qreal kPanelHeight = 200;
// Panel tags let searchHotKey tell, from a chip's superview, which list its tag indexes.
constexpr int kHotPanelTag = 1;
constexpr int kHistoryPanelTag = 2;
const QString kCellId = QStringLiteral("searchCell");
// Written as the "kind" of each history entry; kStockKind is also compared with
// AnalystRecord.rtype to spot hot items that are stocks.
const QString kAnalystKind = QStringLiteral("analyst");
const QString kStockKind = QStringLiteral("stock");

// Decided by the exact stored metatype, so only a CodeMatchRecord value counts as a stock; every
// other QVariant, an invalid one included, is read as an analyst.
bool isStock(const QVariant &record)
{
    return record.canConvert<core::models::CodeMatchRecord>() && record.metaType() == QMetaType::fromType<core::models::CodeMatchRecord>();
}

// Identity used for history de-duplication: a stock's DaiMa, or an analyst's _id, falling back to
// rid when _id is empty.
QString identityOf(const QVariant &record)
{
    if (isStock(record))
        return record.value<core::models::CodeMatchRecord>().DaiMa;
    const auto analyst = record.value<AnalystRecord>();
    return analyst._id.isEmpty() ? analyst.rid : analyst._id;
}

// Returns true on the first UTF-16 unit in the CJK Unified Ideographs range U+4E00 to U+9FFF;
// empty text gives false.
bool containsChinese(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

} // namespace

ResearchSearchScreen::ResearchSearchScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
    , _time(new QTimer(this))
{
    // Single-shot and restarted on every edit, so request() runs once, kSearchDelayMs (1000 ms)
    // after the last keystroke.
    _time->setSingleShot(true);
    _time->setInterval(kSearchDelayMs);
    connect(_time, &QTimer::timeout, this, [this] { request(); });
}

ResearchSearchScreen::~ResearchSearchScreen()
{
    // Detaches the delegate so that a text field outliving the screen does not call back into it;
    // the QPointer is null if the field is already gone.
    if (_searchText)
        _searchText->setDelegate(nullptr);
}

// MARK: history

QVariantList ResearchSearchScreen::readHistory()
{
    // Missing or unparsable stored text parses to an empty array, so the result is an empty list
    // rather than an error.
    const QJsonArray stored =
        QJsonDocument::fromJson(foundation::UserDefaults::standard().value(QString::fromLatin1(SearchChipsView::kHistoryKey))
                                    .toString()
                                    .toUtf8())
            .array();
    QVariantList records;
    for (const QJsonValue &value : stored) {
        const QJsonObject entry = value.toObject();
        const QJsonObject record = entry.value(QStringLiteral("record")).toObject();
        // Any kind other than "stock", a missing one included, is tried as an analyst; entries
        // whose record fails to map are skipped silently.
        if (entry.value(QStringLiteral("kind")).toString() == kStockKind) {
            if (auto stock = foundation::mapModel<core::models::CodeMatchRecord>(record))
                records.append(QVariant::fromValue(*stock));
        } else if (auto analyst = foundation::mapModel<AnalystRecord>(record)) {
            records.append(QVariant::fromValue(*analyst));
        }
    }
    return records;
}

void ResearchSearchScreen::saveArray(const QVariant &record)
{
    // Re-reads storage each time, so the static method works without a screen instance.
    QVariantList list = readHistory();
    for (const QVariant &entry : std::as_const(list)) {
        // A duplicate returns early, leaving the list and its order untouched; reopening an old
        // result does not move it to the front.
        if (isStock(entry) == isStock(record) && identityOf(entry) == identityOf(record))
            return;
    }
    // Trims to kMostHistory - 1 before prepending, so 10 stored entries become 9, then 10 again
    // with the new record first.
    while (list.size() >= kMostHistory)
        list.removeLast();
    list.prepend(record);
    QJsonArray stored;
    for (const QVariant &entry : std::as_const(list)) {
        const bool stock = isStock(entry);
        stored.append(QJsonObject{
            {QStringLiteral("kind"), stock ? kStockKind : kAnalystKind},
            {QStringLiteral("record"), stock ? foundation::toJson(entry.value<core::models::CodeMatchRecord>())
                                             : foundation::toJson(entry.value<AnalystRecord>())},
        });
    }
    // The whole list is rewritten as one compact JSON string under the same key readHistory reads.
    foundation::UserDefaults::standard().setValue(QString::fromLatin1(SearchChipsView::kHistoryKey),
                                           QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));
}

// MARK: set-up

void ResearchSearchScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    // viewSetting must run first, because defaultView and request rely on the text field and
    // segmented control it creates.
    viewSetting();
    defaultView();
    // The hot-word reply arrives later and rebuilds the panels, so they first show history only.
    keywordRequest();
}

void ResearchSearchScreen::viewSetting()
{
    const qreal w = ui::Screen::width();
    tableView()->setBackgroundColor(Qt::white);
    // Every row is one height: the table need not ask each row.
    tableView()->setRowHeight(kRowHeight);
    tableView()->setUniformRowHeights(true);
    tableView()->setSeparatorStyle(ui::TableView::SeparatorStyle::SingleLine);
    _disposables += tableView()->didScroll().subscribe([this](const QPointF &) {
        // Only a drag by the user dismisses the keyboard; programmatic scrolling such as a reload
        // leaves it up.
        if (tableView()->isMovedByUser() && _searchText)
            _searchText->resignFirstResponder();
    });

    _navView = new ui::View(view());
    _navView->setFrame(0, 0, w, kTopBarHeight);
    _navView->setBackgroundColor(Qt::black);
    _popVCBtn = new ui::Button(_navView);
    _popVCBtn->setImage(ui::Image::named(QStringLiteral("back.png")));
    _popVCBtn->setFrame(0, 20, 44, 44);
    _selectSegmented = new ui::SegmentedControl({QStringLiteral("研究员"), QStringLiteral("股票")}, _navView);
    _selectSegmented->setFrame(48, 27, 110, 30);
    _selectSegmented->setTintColor(kTint);
    _selectSegmented->setSelectedSegmentIndex(0);
    _backView = new ui::View(_navView);
    // Starts at x 166 and leaves 10 points on the right; on a 375-point screen the box is 199
    // wide, the field 163, and the close button sits at x 169.
    _backView->setFrame(166, 27, w - 176, 30);
    _backView->setBackgroundColor(Qt::black);
    _backView->setCornerRadius(2);
    _backView->setBorderWidth(1);
    _backView->setBorderColor(kTint);
    _searchText = new ui::TextField(_backView);
    _searchText->setFrame(6, 0, _backView->frame().width() - 36, 30);
    _searchText->setTextColor(Qt::white);
    _searchText->setTintColor(Qt::white);
    _searchText->setPlaceholderColor(kPlaceholderColor);
    _searchText->setFont(ui::Font::boldSystemFontOfSize(kPlaceholderFontSize));
    _searchText->setDelegate(this);
    _closeButton = new ui::Button(_backView);
    _closeButton->setImage(ui::Image::named(QStringLiteral("cancel_x.png")));
    _closeButton->setFrame(_backView->frame().width() - 30, 0, 30, 30);
    // Needs both _searchText and _selectSegmented, so it can only come after both are created.
    refreshPlaceholder();

    _disposables += _popVCBtn->clicks().subscribe(reactive::guard(this, [this](reactive::Unit) {
        if (navigationController())
            navigationController()->popViewControllerAnimated(true);
    }));
    _disposables += _closeButton->clicks().subscribe(reactive::guard(this, [this](reactive::Unit) {
        _searchText->setText(QString());
        refreshPlaceholder();
    }));
    // Switching segment changes only the placeholder; the rows on screen stay until the next
    // search.
    _disposables += _selectSegmented->valueChanges().subscribe(reactive::guard(this, [this](int) {
        segmentClick();
    }));
}

void ResearchSearchScreen::viewWillAppear(bool animated)
{
    core::baseui::BaseListScreen::viewWillAppear(animated);
    // Remembered because after a pop navigationController() can already be null when
    // viewWillDisappear runs.
    _barHiddenIn = navigationController();
    if (_barHiddenIn)
        _barHiddenIn->setNavigationBarHidden(true, false);
}

void ResearchSearchScreen::viewWillDisappear(bool animated)
{
    core::baseui::BaseListScreen::viewWillDisappear(animated);
    // Popped or covered, the stack shows its bar again: whatever it shows next has its way back.
    ui::NavigationController *navigation = navigationController() ? navigationController() : _barHiddenIn.data();
    if (navigation)
        navigation->setNavigationBarHidden(false, false);
}

void ResearchSearchScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    const QRectF area = view()->bounds();
    // The table sits below the 64-point top bar, and its height is clamped at 0 when the view is
    // shorter than the bar.
    tableView()->setFrame(0, kTopBarHeight, area.width(), qMax(0.0, area.height() - kTopBarHeight));
}

void ResearchSearchScreen::refreshPlaceholder()
{
    _searchText->setPlaceholder(_selectSegmented->selectedSegmentIndex() == 1 ? QStringLiteral("请输入股票代码")
                                                                                : QStringLiteral("请输入研究员名称"));
}

void ResearchSearchScreen::segmentClick()
{
    // The placeholder is visible only in an empty field, so other text needs no refresh.
    if (_searchText->text().isEmpty())
        refreshPlaceholder();
}

// MARK: panels

void ResearchSearchScreen::defaultView()
{
    // Old panels are removed before new ones are made, so repeated calls do not stack panels.
    if (_nullView)
        _nullView->removeFromSuperview();
    if (_nullView2)
        _nullView2->removeFromSuperview();
    // Refreshed from storage so chip tags in the history panel index the same list that
    // searchHotKey reads.
    _storedArray = readHistory();
    QStringList historyTexts;
    for (const QVariant &record : std::as_const(_storedArray)) {
        if (isStock(record)) {
            historyTexts.append(record.value<core::models::CodeMatchRecord>().MingCheng);
        } else {
            const auto analyst = record.value<AnalystRecord>();
            // An analyst saved from a hot chip may lack a name, so its word is shown instead.
            historyTexts.append(analyst.name.isEmpty() ? analyst.word : analyst.name);
        }
    }
    QStringList hotTexts;
    for (const AnalystRecord &item : std::as_const(_hotArray))
        hotTexts.append(item.word);
    const qreal w = ui::Screen::width();
    _nullView = new SearchChipsView(QRectF(0, kPanelTop, w, kPanelHeight), hotTexts,
                                      QString::fromUtf8(SearchChipsView::kHotTitle), view());
    _nullView->setTag(kHotPanelTag);
    _nullView->setPDelegate(this);
    _nullView2 = new SearchChipsView(QRectF(0, kPanelTop + kPanelHeight, w, kPanelHeight), historyTexts,
                                       QString::fromUtf8(SearchChipsView::kHistoryTitle), view());
    _nullView2->setTag(kHistoryPanelTag);
    _nullView2->setPDelegate(this);
    _nullView->show();
    _nullView2->show();
}

void ResearchSearchScreen::keywordRequest()
{
    // Errors are ignored, leaving the hot panel empty; a payload that fails to map also gives an
    // empty hot list.
    _disposables += _viewModel.analystWords().subscribe(
        reactive::guard(this, [this](const QJsonObject &reply) {
            _hotArray = foundation::mapArray<AnalystRecord>(reply.value(QStringLiteral("payload")))
                            .value_or(QList<AnalystRecord>());
            defaultView();
        }),
        [](const reactive::Error &) {});
}

// MARK: searching

bool ResearchSearchScreen::shouldChangeCharacters(ui::TextField *, int location, int, const QString &)
{
    // An edit at position 0 may empty the field or begin new text, so the placeholder is brought
    // in line with the segment.
    if (location == 0)
        refreshPlaceholder();
    // Each keystroke restarts the countdown, which debounces typing into one search.
    _time->start();
    return true;
}

bool ResearchSearchScreen::shouldReturn(ui::TextField *field)
{
    // Stops a pending countdown so the same text is not searched a second time.
    _time->stop();
    field->resignFirstResponder();
    request();
    return true;
}

void ResearchSearchScreen::showToast(const QString &text)
{
    ui::Toast::show(view()->window(), text);
}

void ResearchSearchScreen::request()
{
    const QString text = _searchText->text();
    // Empty text does nothing: the panels stay up and any earlier rows remain.
    if (text.isEmpty())
        return;
    if (_nullView)
        _nullView->hide();
    if (_nullView2)
        _nullView2->hide();
    // One search at a time: a new one gives the previous up (its request is cancelled),
    // and a reply for a text that is no longer in the field is dropped, so a slow answer
    // to an older text never replaces the newer one's rows.
    const auto current = [this, text] { return _searchText && _searchText->text() == text; };
    if (_selectSegmented->selectedSegmentIndex() == 0) {
        // Analyst search ignores errors; a payload that fails to map shows an empty list.
        _search.set(_viewModel.searchAnalystKeyword(text).subscribe(
            reactive::guard(this, [this, current](const QJsonObject &reply) {
                if (!current())
                    return;
                QVariantList rows;
                const auto analysts = foundation::mapArray<AnalystRecord>(reply.value(QStringLiteral("payload")));
                for (const AnalystRecord &analyst : analysts.value_or(QList<AnalystRecord>()))
                    rows.append(QVariant::fromValue(analyst));
                setDataSource(rows);
                tableView()->reloadData();
            }),
            [](const reactive::Error &) {}));
        return;
    }
    // In stock mode, Chinese text is refused before any request, and the earlier search is
    // cancelled so its reply cannot overwrite the rows.
    if (containsChinese(text)) {
        _search.dispose();
        showToast(QStringLiteral("您输入包含中文！请输入股票代码！"));
        return;
    }
    _search.set(_viewModel.getStockF10SignalByInput(text).subscribe(
        reactive::guard(this, [this, current](const core::realtime::MarketReplyRecord &message) {
            if (!current())
                return;
            QVariantList rows;
            // Only the first response's first result group is used, and empty responses or groups
            // leave rows empty.
            const auto &responses = message.data().RepDataJianPanBaoShuChu;
            if (!responses.isEmpty() && !responses.first().JieGuo.isEmpty()) {
                for (const core::models::CodeMatchRecord &match : responses.first().JieGuo.first().ShuJu) {
                    const QString &code = match.DaiMa;
                    // The codes are matched with contains, not as prefixes: "SH600519" is kept,
                    // while "SH900901" is dropped.
                    if (code.contains(QStringLiteral("SH60")) || code.contains(QStringLiteral("SZ00"))
                        || code.contains(QStringLiteral("SZ30")))
                        rows.append(QVariant::fromValue(match));
                }
            }
            // A reply without a result group empties the list.
            setDataSource(rows);
            tableView()->reloadData();
        }),
        reactive::guard(this, [this, current](const reactive::Error &) {
            if (current())
                showToast(QStringLiteral("加载失败"));
        })));
}

// MARK: rows

int ResearchSearchScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(dataSource().size());
}

qreal ResearchSearchScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}

qreal ResearchSearchScreen::heightForFooterInSection(ui::TableView *, int)
{
    return kFooterHeight;
}

ui::TableViewCell *ResearchSearchScreen::cellForRowAtIndexPath(ui::TableView *table,
                                                                     const ui::IndexPath &indexPath)
{
    // Cells are reused, so fonts and both texts are set on every call; the empty detail for
    // analysts clears a code left by a stock row.
    auto *cell = table->dequeueReusableCell<ui::ValueTableViewCell>(kCellId);
    cell->textLabel()->setFont(ui::Font::systemFontOfSize(kRowFontSize));
    cell->detailTextLabel()->setFont(ui::Font::systemFontOfSize(kRowFontSize));
    // Each row is drawn as the kind it holds, whatever segment is selected now.
    const QVariant record = dataSource().value(indexPath.row);
    if (isStock(record)) {
        const auto stock = record.value<core::models::CodeMatchRecord>();
        cell->textLabel()->setText(stock.MingCheng);
        cell->detailTextLabel()->setText(stock.DaiMa);
    } else {
        cell->textLabel()->setText(record.value<AnalystRecord>().name);
        cell->detailTextLabel()->setText(QString());
    }
    cell->setNeedsLayout();
    return cell;
}

void ResearchSearchScreen::open(const QVariant &record)
{
    ui::NavigationController *navigation = navigationController();
    // Without a navigation stack nothing opens; callers still save the record to history.
    if (!navigation)
        return;
    if (isStock(record)) {
        auto *judgment = new StockJudgmentScreen();
        judgment->setCode(record.value<core::models::CodeMatchRecord>().DaiMa);
        navigation->pushViewController(judgment, true);
        return;
    }
    const auto analyst = record.value<AnalystRecord>();
    // Hot items can be stocks, which carry the stock code in rid, so they open the stock screen,
    // not an analyst.
    if (analyst.rtype == kStockKind) {
        auto *judgment = new StockJudgmentScreen();
        judgment->setCode(analyst.rid);
        navigation->pushViewController(judgment, true);
        return;
    }
    auto *detail = new AnalystScreen();
    detail->setAnalystModel(analyst);
    navigation->pushViewController(detail, true);
}

void ResearchSearchScreen::didSelectRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    // Opens the record before saving it, so the saved history is re-read only when the panels are
    // next rebuilt.
    _searchText->resignFirstResponder();
    table->deselectRowAtIndexPath(indexPath, true);
    // Guards against a selection arriving after the rows were emptied.
    if (dataSource().isEmpty())
        return;
    const QVariant record = dataSource().value(indexPath.row);
    open(record);
    saveArray(record);
}

void ResearchSearchScreen::searchHotKey(ui::Button *chip)
{
    auto *panel = qobject_cast<SearchChipsView *>(chip->superview());
    if (!panel)
        return;
    QVariant record;
    if (panel->tag() == kHotPanelTag) {
        // A chip tag outside the list, from panels built before the list changed, is ignored.
        if (chip->tag() < 0 || chip->tag() >= _hotArray.size())
            return;
        AnalystRecord item = _hotArray.at(chip->tag());
        // Non-stock hot items get a name from word and an _id from rid, so the analyst screen has
        // a name and identityOf matches later picks of the same item.
        if (item.rtype != kStockKind) {
            item.name = item.word;
            item._id = item.rid;
        }
        record = QVariant::fromValue(item);
    } else {
        if (chip->tag() < 0 || chip->tag() >= _storedArray.size())
            return;
        // A history chip reopens the stored record as is; saveArray then finds it and leaves the
        // order unchanged.
        record = _storedArray.at(chip->tag());
    }
    open(record);
    saveArray(record);
}

} // namespace research

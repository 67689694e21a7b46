/*
 * Runs the stock search. The constructor borrows the shared number pad and letter keyboard, and
 * viewDidLoad makes the number pad the search bar's input. viewDidLoad also subscribes once to the
 * gateway's lookup channel, so every reply replaces the list through showReply. Keys arrive
 * through keyboardPressedWithStyle, which edits the search-bar text itself and sends a lookup. The
 * followed-code map, taken from the watch-list store, sets each row's hasAdd flag when drawn. A
 * row's button goes through switchFollowFromRow, and setHasAdd keeps the rows and the map in step.
 */
#include "Classes/WatchList/StockSearchScreen.h"

#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Models/CodeMatchRecord.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/WatchList/LetterKeyboardView.h"
#include "Classes/WatchList/SharedKeyboards.h"
#include "Classes/WatchList/NumberPadView.h"
#include "Classes/WatchList/StockSearchCell.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

#include <QDateTime>

namespace watchlist {

namespace {

const QColor kNumberPadColor(30, 31, 43);
const QString kSearchCellId = QStringLiteral("cell");

// Style codes the number pad reports; any code not listed here falls to the default case and
// appends the key's text.
enum PadKeyStyle : qint32 { Delete = 1, Hide = 2, Search = 3, Letters = 4, Clear = 6, NoneA = 7, NoneB = 8 };

// Only the first response's first result is read; an empty response or result list yields no
// matches, so the table empties.
QList<core::models::CodeMatchRecord> matchesOf(const core::realtime::MarketReplyRecord &message)
{
    const auto &responses = message.data().RepDataJianPanBaoShuChu;
    if (responses.isEmpty() || responses.first().JieGuo.isEmpty())
        return {};
    return responses.first().JieGuo.first().ShuJu;
}

} // namespace

StockSearchScreen::StockSearchScreen(QObject *parent)
    : BaseSearchScreen(parent)
{
    // Made after the window's first frame, or here when no one holds them yet; this
    // screen holds them for its life.
    _keyboards = SharedKeyboards::hold();
    if (_keyboards) {
        _numberPadView = _keyboards->numberPad();
        _abcKeyBoard = _keyboards->letterKeyboard();
    }
    // The letter keyboard gets its delegate now, but the number pad's delegate is set only in
    // viewDidLoad.
    if (_abcKeyBoard)
        _abcKeyBoard->setADelegate(this);
}

StockSearchScreen::~StockSearchScreen()
{
    // The keyboards are shared and may outlive this screen.
    if (_numberPadView && _numberPadView->delegate() == this)
        _numberPadView->setDelegate(nullptr);
    if (_abcKeyBoard && _abcKeyBoard->aDelegate() == this)
        _abcKeyBoard->setADelegate(nullptr);
    // searchBar() is consulted only when the view was loaded.
    if (_abcKeyBoard && isViewLoaded() && _abcKeyBoard->textView() == searchBar()->searchTextField())
        _abcKeyBoard->setTextView(nullptr);
}

void StockSearchScreen::viewDidLoad()
{
    BaseSearchScreen::viewDidLoad();
    setTitle(QStringLiteral("自选股"));
    searchBar()->setPlaceholder(QStringLiteral("股票代码/中文简称/拼音首字母"));
    setBackNavigationItem();
    tableView()->setBackgroundColor(Qt::black);

    // The number pad is installed before the field becomes first responder, so it is the first
    // keyboard shown.
    _numberPadView->setDelegate(this);
    _numberPadView->setFrame(0, 0, ui::Screen::width(), kNumberPadHeight);
    _numberPadView->setBackgroundColor(kNumberPadColor);
    searchBar()->setInputView(_numberPadView);
    searchBar()->searchTextField()->becomeFirstResponder();

    // This single subscription lives for the screen's life and receives every lookup reply, so the
    // last reply to arrive fills the list.
    _disposables += core::realtime::MarketDataStore::shareManager().callBackKbspirit(this).subscribe(
        reactive::guard(this, [this](const core::realtime::MarketReplyRecord &message) {
            showReply(message);
        }));
    bindCodeMap();
}

void StockSearchScreen::bindCodeMap()
{
    WatchListStore &watchList = WatchListStore::shared();
    // A store that already holds rows gives the map at once. Otherwise the map is taken after the
    // load and the table reloaded so rows redraw with their flags. A failed load is ignored; the
    // map then stays null and every row shows as not followed.
    if (!watchList.dataSource().isEmpty()) {
        _followedCodeMap = watchList.getFollowedCodeMap();
        return;
    }
    _disposables += watchList.loadDataSource().subscribe(
        reactive::guard(this, [this](const QList<core::models::WatchedStockRecord> &) {
            _followedCodeMap = WatchListStore::shared().getFollowedCodeMap();
            tableView()->reloadData();
        }),
        [](const reactive::Error &) {});
}

void StockSearchScreen::viewWillAppear(bool animated)
{
    BaseSearchScreen::viewWillAppear(animated);
    tableView()->setBackgroundColor(Qt::black);
    tableView()->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
}

void StockSearchScreen::leftButtonClick(ui::View *)
{
    if (ui::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void StockSearchScreen::searchBarTextDidChange(SearchBar *, const QString &text)
{
    // Every reply arrives through the subscription made at load.
    (void)_viewModel.searchStockWithKey(text);
}

void StockSearchScreen::showReply(const core::realtime::MarketReplyRecord &message)
{
    QVariantList rows;
    for (const core::models::CodeMatchRecord &match : matchesOf(message))
        rows.append(QVariant::fromValue(match));
    // The whole data source is replaced, even by an empty reply.
    setDataSource(rows);
    tableView()->reloadData();
}

QList<core::models::CodeMatchRecord> StockSearchScreen::rows() const
{
    QList<core::models::CodeMatchRecord> list;
    for (const QVariant &row : const_cast<StockSearchScreen *>(this)->dataSource())
        list.append(row.value<core::models::CodeMatchRecord>());
    return list;
}

// Delete and character keys report the change themselves, so each edit sends a lookup. Clear sends
// none here, so the last matches stay listed.
void StockSearchScreen::keyboardPressedWithStyle(qint32 style, const QString &keyValueString)
{
    QString text = searchBar()->text();
    switch (style) {
    case Delete:
        // Deleting from empty text does nothing and sends no lookup.
        if (text.isEmpty())
            return;
        text.chop(1);
        searchBar()->setText(text);
        searchBarTextDidChange(searchBar(), text);
        return;
    case Hide:
        searchBar()->resignFirstResponder();
        return;
    case Search:
        searchBarSearchButtonClicked(searchBar());
        return;
    case Letters:
        switchToLetters();
        return;
    case Clear:
        searchBar()->setText(QString());
        return;
    case NoneA:
    case NoneB:
        return;
    default:
        // For example, text "60" plus key "0" becomes "600", which is looked up at once.
        text += keyValueString;
        searchBar()->setText(text);
        searchBarTextDidChange(searchBar(), text);
        return;
    }
}

void StockSearchScreen::switchToLetters()
{
    ui::TextField *field = searchBar()->searchTextField();
    // The field leaves and re-takes focus after the letter keyboard is bound to it. The return key
    // is enabled only when text is present.
    field->resignFirstResponder();
    _abcKeyBoard->setTextView(field);
    _abcKeyBoard->returnButton()->setEnabled(!field->text().isEmpty());
    field->setInputAccessoryView(nullptr);
    field->becomeFirstResponder();
}

void StockSearchScreen::altPressed()
{
    // The way back from letters: the number pad becomes the input view again through the same
    // resign-and-become cycle.
    ui::TextField *field = searchBar()->searchTextField();
    field->resignFirstResponder();
    field->setInputView(_numberPadView);
    field->becomeFirstResponder();
}

bool StockSearchScreen::isStockCode(const QString &daiMa)
{
    // The prefixes are matched against the full market-prefixed code: "SH600000" starts with
    // "SH60" and opens the stock screen, while a code matching none opens the index screen.
    static const QStringList prefixes = {QStringLiteral("SZ200"), QStringLiteral("SZ000"), QStringLiteral("SZ002"),
                                         QStringLiteral("SH60"),  QStringLiteral("SH9"),   QStringLiteral("SZ30"),
                                         QStringLiteral("SZ004"), QStringLiteral("SZ003")};
    for (const QString &prefix : prefixes) {
        if (daiMa.startsWith(prefix))
            return true;
    }
    return false;
}

int StockSearchScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(dataSource().size());
}

qreal StockSearchScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return StockSearchCell::kRowHeight;
}

ui::TableViewCell *StockSearchScreen::cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    auto *cell = table->dequeueReusableCell<StockSearchCell>(kSearchCellId);
    auto stock = dataSource().value(indexPath.row).value<core::models::CodeMatchRecord>();
    // hasAdd is recomputed from the map each time a row is drawn and written back into the data
    // source, so addOrRemove later reads the current flag.
    stock.hasAdd = _followedCodeMap && _followedCodeMap->contains(stock.DaiMa);
    dataSource()[indexPath.row] = QVariant::fromValue(stock);
    cell->configureCell(QVariant::fromValue(stock));
    cell->setBackgroundColor(Qt::black);

    const QString daiMa = stock.DaiMa;
    // The code is captured by value, so a tap acts on the code the cell showed when configured,
    // and not on the current row index.
    cell->reuseDisposables() += cell->addSignal().subscribe(reactive::guard(this, [this, daiMa](reactive::Unit) {
        addOrRemove(daiMa);
    }));
    return cell;
}

void StockSearchScreen::setHasAdd(const QString &daiMa, bool hasAdd)
{
    // Every row holding the code is updated and reloaded, not just the first. The map is changed
    // only once bound, and always with an empty value.
    for (qsizetype i = 0; i < dataSource().size(); ++i) {
        auto stock = dataSource().at(i).value<core::models::CodeMatchRecord>();
        if (stock.DaiMa != daiMa)
            continue;
        stock.hasAdd = hasAdd;
        dataSource()[i] = QVariant::fromValue(stock);
        tableView()->reloadRowsAtIndexPaths({ui::IndexPath::forRow(int(i), 0)});
    }
    if (!_followedCodeMap)
        return;
    if (hasAdd)
        _followedCodeMap->insert(daiMa, QString());
    else
        _followedCodeMap->remove(daiMa);
}

void StockSearchScreen::addOrRemove(const QString &daiMa)
{
    core::models::CodeMatchRecord row;
    row.DaiMa = daiMa;
    // If a newer reply has replaced the rows, the record falls back to one holding only the code.
    for (const QVariant &value : dataSource()) {
        const auto stock = value.value<core::models::CodeMatchRecord>();
        if (stock.DaiMa == daiMa) {
            row = stock;
            break;
        }
    }
    // Passes the row's current flag, the store's write requests for the row, and a callback that
    // applies the resulting flag through setHasAdd.
    switchFollowFromRow(
        this, row.hasAdd, WatchListStore::followWrites(row), [this, daiMa](bool hasAdd) { setHasAdd(daiMa, hasAdd); },
        _disposables);
}

void StockSearchScreen::didSelectRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    const auto stock = dataSource().value(indexPath.row).value<core::models::CodeMatchRecord>();
    core::baseui::ScreenFactory &factory = core::baseui::ScreenFactory::shared();
    // The code's prefix picks the stock or index screen. A null screen from the factory leaves the
    // search open.
    ui::ViewController *screen = isStockCode(stock.DaiMa) ? factory.makeStockDetail(stock.MingCheng, stock.DaiMa)
                                                          : factory.makeIndexDetail(stock.MingCheng, stock.DaiMa);
    if (!screen)
        return;
    // Without a navigation controller the new screen would have no owner, so it is deleted.
    if (ui::NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

} // namespace watchlist

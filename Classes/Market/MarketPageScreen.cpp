#include "Classes/Market/MarketPageScreen.h"

#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Market/MarketKeyListScreen.h"
#include "Classes/Market/MarketQuoteCell.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace {

const QString kMarketCell = QStringLiteral("marketCell");
const QString kSectionHeader = QStringLiteral("sectionHeader");
constexpr int kSectionTitleTag = 1;
const QColor kHeaderGrey(40, 40, 40);
const QColor kTitleGrey(160, 160, 160);
const QColor kIndexBacking(255, 255, 255, 51);
// 100/667 and 45/667 of the screen's height, taken in single precision.
constexpr qreal kTileHeightFactor = 0.14992503821849823;
constexpr qreal kRowHeightFactor = 0.06746626645326614;
constexpr qreal kTileGap = 0.3;

} // namespace

QVNMarketBaseVC::QVNMarketBaseVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
}

QVNMarketBaseVC::~QVNMarketBaseVC()
{
    _indexSubscription.dispose();
    _listDisposables.dispose();
    _marketRequest.dispose();
}

void QVNMarketBaseVC::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    view()->setBackgroundColor(Qt::black);
    tableView()->setBackgroundColor(Qt::black);
    addHeaderRefreshView();
    _viewModel = std::make_unique<QVNMarketBaseViewModel>(this);
    bindSubscribers();
}

void QVNMarketBaseVC::viewWillLayoutSubviews()
{
    QVNBaseTableViewVC::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

void QVNMarketBaseVC::viewWillAppear(bool animated)
{
    QVNBaseTableViewVC::viewWillAppear(animated);
    bindIndexSubscribers();
    loadDataSource();
}

void QVNMarketBaseVC::viewWillDisappear(bool animated)
{
    QVNBaseTableViewVC::viewWillDisappear(animated);
    disposeIndexInfo();
}

void QVNMarketBaseVC::loadDataSource()
{
    if (_viewModel && !_indexCodes.isNull())
        _viewModel->getIndexInfoWithCodes(_indexCodes);
}

void QVNMarketBaseVC::initIndexViewWithCodes(const QStringList &codes, const QStringList &names)
{
    _arrCodes = codes;
    _arrNames = names;
    const qreal w = ui::Screen::width();
    const qreal h = ui::Screen::height() * kTileHeightFactor;
    const qsizetype n = codes.size();
    auto *header = new QVNBaseView();
    header->setFrame(0, 0, w, qreal(n / 3) * (h + kTileGap) - kTileGap);
    header->setBackgroundColor(kIndexBacking);
    _indexCodes = QLatin1String("");
    QPointer<QVNMarketBaseVC> weak(this);
    for (int i = 0; i < n; ++i) {
        auto *tile = new MarketIndexButton(
            QRectF(qreal(i % 3) * w / 3, qreal(i / 3) * (h + kTileGap) - kTileGap, w / 3, h), header);
        tile->setBackgroundColor(Qt::black);
        tile->setTag(kIndexTagBase + i);
        const QString code = codes.at(i);
        const QString name = names.value(i);
        tile->setName(name);
        _viewDisposables.add(tile->clickSignal().subscribe([weak, code, name](const rx::Unit &) {
            if (weak)
                weak->indexButtonClick(code, name);
        }));
        _codeIndexMap.insert(code, i);
        _indexCodes += code + QLatin1Char(',');
    }
    _indexView = header;
    tableView()->setTableHeaderView(header);
}

MarketIndexButton *QVNMarketBaseVC::tileAt(int index) const
{
    if (!_indexView)
        return nullptr;
    return qobject_cast<MarketIndexButton *>(_indexView->viewWithTag(kIndexTagBase + index));
}

QList<MarketIndexButton *> QVNMarketBaseVC::indexButtons() const
{
    QList<MarketIndexButton *> tiles;
    for (int i = 0; i < _arrCodes.size(); ++i)
        tiles.append(tileAt(i));
    return tiles;
}

void QVNMarketBaseVC::bindIndexSubscribers()
{
    _indexSubscription.dispose();
    if (!_viewModel)
        return;
    QPointer<QVNMarketBaseVC> weak(this);
    _indexSubscription.add(_viewModel->getIndexInfoSignal().subscribe([weak](const QList<QVNGatewayStockModel> &list) {
        if (!weak)
            return;
        for (const QVNGatewayStockModel &record : list) {
            if (!record.Obj().isEmpty())
                weak->updateIndexItemWithData(record);
        }
    }));
}

void QVNMarketBaseVC::disposeIndexInfo()
{
    _indexSubscription.dispose();
}

void QVNMarketBaseVC::updateIndexItemWithData(const QVNGatewayStockModel &record)
{
    const auto index = _codeIndexMap.constFind(record.Obj());
    if (index == _codeIndexMap.cend())
        return;
    if (MarketIndexButton *tile = tileAt(*index))
        tile->configureViewWithStockModel(record, _arrNames.value(*index));
}

void QVNMarketBaseVC::indexButtonClick(const QString &code, const QString &name)
{
    push(ScreenFactory::shared().makeStockDetail(name, code, 1));
}

void QVNMarketBaseVC::sectionViewMoreButtonClickAtIndex(int) {}

void QVNMarketBaseVC::bindSubscribers()
{
    QPointer<QVNMarketBaseVC> weak(this);
    for (const QuoteSection &section : _quoteSections) {
        const auto signal = _viewModel->getHangQingSignalByKey(section.key);
        if (!signal)
            continue;
        const QString key = section.key;
        _listDisposables.add(signal->subscribe([weak, key](const QList<QVNGatewayStockModel> &records) {
            if (!weak)
                return;
            weak->_records.insert(key, records);
            weak->tableView()->reloadData();
        }));
    }
}

void QVNMarketBaseVC::setQuoteSections(const QList<QuoteSection> &sections, int formatType)
{
    _quoteSections = sections;
    _formatType = formatType;
    QStringList titles;
    for (const QuoteSection &section : sections)
        titles.append(section.title);
    _arrSectionTitle = titles;
}

QList<QVNGatewayStockModel> QVNMarketBaseVC::recordsForKey(const QString &key) const
{
    return _records.value(key);
}

void QVNMarketBaseVC::requestMarketLists(const QString &market, std::function<void(const QVariantMap &)> onLists)
{
    endRefresh();
    // A newer request replaces the one still under way.
    QPointer<QVNMarketBaseVC> weak(this);
    _marketRequest.set(_viewModel->getMarketWithMarket(market, CustomUserDefault::getGlobalMarketVersion())
                           .subscribe(
                               [weak, onLists](const QVariantMap &lists) {
                                   if (weak)
                                       onLists(lists);
                               },
                               // A failed request changes nothing on screen.
                               [](const rx::Error &) {}));
}

void QVNMarketBaseVC::loadMarketPage(const QString &market)
{
    endRefresh();
    QVNMarketBaseVC::loadDataSource();
    QPointer<QVNMarketBaseVC> weak(this);
    requestMarketLists(market, [weak](const QVariantMap &) {
        if (weak)
            weak->tableView()->reloadData();
    });
}

void QVNMarketBaseVC::openFullListOfSection(int section)
{
    if (section < 0 || section >= _quoteSections.size())
        return;
    auto *list = new QVNGlobalMarketBlockVC();
    list->setKey(_quoteSections.at(section).key);
    list->setTitle(_quoteSections.at(section).title);
    push(list);
}

void QVNMarketBaseVC::push(ui::ViewController *screen)
{
    pushHidingBottomBar(this, screen);
}

int QVNMarketBaseVC::numberOfSectionsInTableView(ui::TableView *)
{
    return int(_arrSectionTitle.size());
}

int QVNMarketBaseVC::numberOfRowsInSection(ui::TableView *, int section)
{
    return section < _quoteSections.size() ? kQuoteRowsPerSection : 0;
}

ui::TableViewCell *QVNMarketBaseVC::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<QVNMarketCell>(kMarketCell);
    cell->setBackgroundColor(Qt::black);
    // A reload hands the row's own cell back without showing it again: it is filled
    // here too, from its initial look.
    cell->prepareForReuse();
    willDisplayCell(tableView, cell, indexPath);
    return cell;
}

void QVNMarketBaseVC::willDisplayCell(ui::TableView *, ui::TableViewCell *tableCell, const ui::IndexPath &indexPath)
{
    auto *cell = qobject_cast<QVNMarketCell *>(tableCell);
    if (!cell || indexPath.section >= _quoteSections.size())
        return;
    const QList<QVNGatewayStockModel> records = _records.value(_quoteSections.at(indexPath.section).key);
    if (indexPath.row >= records.size())
        return;
    const QVNGatewayStockModel &record = records.at(indexPath.row);
    cell->configureCellWithStockModel(record, _formatType);
    if (_viewModel->nameCodeMap()) {
        const auto name = _viewModel->nameCodeMap()->constFind(record.Obj());
        if (name != _viewModel->nameCodeMap()->cend())
            cell->setName(*name);
    }
}

void QVNMarketBaseVC::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section >= _quoteSections.size())
        return;
    const QList<QVNGatewayStockModel> records = _records.value(_quoteSections.at(indexPath.section).key);
    if (indexPath.row >= records.size())
        return;
    const QString code = records.at(indexPath.row).Obj();
    QString name;
    if (_viewModel->nameCodeMap())
        name = _viewModel->nameCodeMap()->value(code);
    push(ScreenFactory::shared().makeStockDetail(name, code, 1));
}

qreal QVNMarketBaseVC::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return ui::Screen::height() * kRowHeightFactor;
}

qreal QVNMarketBaseVC::heightForHeaderInSection(ui::TableView *, int)
{
    return kSectionHeaderHeight;
}

ui::View *QVNMarketBaseVC::viewForHeaderInSection(ui::TableView *tableView, int section)
{
    const QString title = _arrSectionTitle.value(section);
    // Quote pushes reload the table: the section keeps its header (configured again in
    // place), so a press on "more" that spans a push still taps.
    if (ui::View *header = tableView->dequeueReusableHeaderFooterView(kSectionHeader)) {
        if (auto *label = qobject_cast<ui::Label *>(header->viewWithTag(kSectionTitleTag)))
            label->setText(title);
        return header;
    }
    return getSectionViewWithSection(section, title, hasMoreButton());
}

ui::View *QVNMarketBaseVC::getSectionViewWithSection(int section, const QString &title, bool withMore)
{
    const qreal w = ui::Screen::width();
    auto *header = new ui::View();
    header->setFrame(0, 0, w, kSectionHeaderHeight);
    header->setBackgroundColor(kHeaderGrey);
    auto *label = new ui::Label(header);
    label->setFrame(10, 0, w - 20, kSectionHeaderHeight);
    label->setTextColor(kTitleGrey);
    label->setFont(qvnAdaptFontWithSize(15));
    label->setText(title);
    label->setTag(kSectionTitleTag);
    if (!withMore)
        return header;
    auto *more = new ui::Button(header);
    more->setFrame(w - 60, 0, 50, kSectionHeaderHeight);
    more->setImage(ui::Image::named(QStringLiteral("more.png")));
    more->setTag(kMoreTagBase + section);
    QPointer<QVNMarketBaseVC> weak(this);
    // Made once per header: the subscription ends with the button when the table lets the
    // header go (its section out of view at a reload).
    _viewDisposables.add(more->clicks().subscribe([weak, section](const rx::Unit &) {
        if (weak)
            weak->sectionViewMoreButtonClickAtIndex(section);
    }));
    return header;
}

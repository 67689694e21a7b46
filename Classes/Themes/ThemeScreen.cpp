#include "Classes/Themes/ThemeScreen.h"

#include "Classes/QuoteCharts/ChartSeries.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Market/BlockMembersScreen.h"
#include "Classes/Market/GainersCell.h"
#include "Classes/Themes/DrivenEventCell.h"
#include "Classes/Themes/ThemeDetailViewModel.h"
#include "Classes/Themes/ThemeChartView.h"
#include "Classes/Themes/EventArticleScreen.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"

#include <QJsonArray>

namespace {

const QColor kAccent(90, 150, 255);
const QColor kGrey(160, 160, 160);
const QColor kSystemGrey(128, 128, 128); // the system grey, 50 % white
const QColor kBarGrey(68, 68, 68);
constexpr char kMoreCellId[] = "moreCell";
constexpr int kChangePercentField = 3;
constexpr int kDescending = 1;
constexpr int kQuoteRecords = 1;
constexpr qreal kEventHeaderHeight = 50;

QColor bandColor()
{
    QColor band = kAccent;
    band.setAlphaF(0.2F);
    return band;
}

ui::View *makeBand(ui::View *parent, const QRectF &frame)
{
    auto *band = new ui::View(parent);
    band->setFrame(frame);
    band->setBackgroundColor(bandColor());
    return band;
}

QJsonArray capitalRow(const QJsonObject &row)
{
    return QJsonArray{row.value(QStringLiteral("ShiJian")), row.value(QStringLiteral("ZiJinJingE"))};
}

} // namespace

QVNThemeDetailVC::QVNThemeDetailVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
}

QVNThemeDetailVC::~QVNThemeDetailVC()
{
    dispose();
    // Only what this screen still owns: a screen shown after it may have asked since.
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes(this);
}

QString QVNThemeDetailVC::displayCode(const QString &sCode)
{
    const qsizetype mark = sCode.indexOf(QLatin1String("B$"));
    return mark < 0 ? sCode : sCode.mid(mark + 2);
}

void QVNThemeDetailVC::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    _viewModel = std::make_shared<QVNThemeDetailViewModel>();
    setBackNavigationItem();
    setRightNavigationItemBarTitle(QStringLiteral("题材行情"), kAccent);
    setupTitleView();
    addTableHeaderView();
    setTitle(_sName);
    addHeaderRefreshView();
    tableView()->registerCellFactory(QString::fromLatin1(kMoreCellId),
                                     [](const QString &id) { return new QVNMoreZhangFuCell(id); });
    tableView()->registerCellFactory(QString::fromLatin1(QVNDrivenEventCell::kReuseIdentifier),
                                     [](const QString &id) { return new QVNDrivenEventCell(id); });
    QPointer<QVNThemeDetailVC> weak(this);
    _viewDisposables += tableView()->didScroll().subscribe([weak](const QPointF &) {
        if (weak && weak->_powerLineView && weak->_powerLineView->cursorIsShow())
            weak->_powerLineView->showCursor(false);
    });
    bindSubscribers();
    loadDataSource();
}

void QVNThemeDetailVC::setupTitleView()
{
    const qreal w = ui::Screen::width() - 160;
    auto *titleView = new ui::View();
    titleView->setFrame(QRectF(80, 0, w, 44));
    _nameLabel = new ui::Label(titleView);
    _nameLabel->setFrame(QRectF(0, 0, w, 22));
    _nameLabel->setFont(qvnAdaptFontWithSize(22));
    _nameLabel->setTextColor(Qt::white);
    _nameLabel->setTextAlignment(Qt::AlignHCenter);
    _nameLabel->setText(_sName);
    _codeLabel = new ui::Label(titleView);
    _codeLabel->setFrame(QRectF(0, 22, w, 22));
    _codeLabel->setFont(qvnAdaptFontWithSize(12));
    _codeLabel->setTextColor(kSystemGrey);
    _codeLabel->setTextAlignment(Qt::AlignHCenter);
    _codeLabel->setText(displayCode(_sCode));
    navigationItem()->setTitleView(titleView);
}

void QVNThemeDetailVC::addTableHeaderView()
{
    const qreal w = view()->width();
    const qreal screenWidth = ui::Screen::width();
    auto *header = new ui::View();
    header->setFrame(QRectF(0, 0, w, kHeaderHeight));
    header->setBackgroundColor(Qt::black);

    _powerLineView = new QVNThemePowerLineView(QRectF(0, 0, w, kChartHeight), _viewModel, header);
    QPointer<QVNThemeDetailVC> weak(this);
    // While a finger is on the chart, the table stays where it is.
    _viewDisposables += _powerLineView->showCursorValue().value().subscribe([weak](const bool &down) {
        if (weak)
            weak->tableView()->setScrollEnabled(!down);
    });
    makeBand(header, QRectF(0, kChartHeight, w, 7));
    auto *caption = new ui::Label(header);
    caption->setFrame(QRectF(10, 540, w - 40, 30));
    caption->setFont(qvnAdaptFontWithSize(18));
    caption->setTextColor(kGrey);
    caption->setText(QStringLiteral("相关个股"));

    _segmentView = new QVNSegmentView(QRectF(0, 575, screenWidth, 30), 3,
                                      {QStringLiteral("名称"), QStringLiteral("最新"), QStringLiteral("涨跌"),
                                       QStringLiteral("涨幅%")},
                                      header);
    _segmentView->setBackgroundColor(kBarGrey);
    _segmentView->setTextColor(kAccent);
    _segmentView->setTextAligment(QVNSegmentButton::AlignmentLeft, 0);
    _segmentView->setSelectedIndex(3);

    _moreButton = new ui::Button(header);
    _moreButton->setFrame(QRectF(screenWidth - 60, 540, 50, 30));
    _moreButton->setTitle(QStringLiteral("更多>"));
    _moreButton->setTitleColor(kAccent);
    _moreButton->setTitleFont(qvnAdaptFontWithSize(16));
    _viewDisposables += _moreButton->clicks().subscribe([weak](const rx::Unit &) {
        if (weak)
            weak->openBlockComponents();
    });
    tableView()->setTableHeaderView(header);
}

void QVNThemeDetailVC::bindSubscribers()
{
    dispose();
    if (!_viewModel)
        return;
    _subscribed = true;
    QPointer<QVNThemeDetailVC> weak(this);
    _componentDisposable.set(_viewModel->getBlockComponentSignal().subscribe([weak](const QVNWebSocketMessage &m) {
        if (!weak)
            return;
        const QList<QVNBlockComponentModel> &blocks = m.data().RepDataBlockObjOutput;
        const QStringList codes = blocks.isEmpty() ? QStringList() : blocks.first().obj;
        weak->_viewModel->getDetailInfoByCodes(codes, kChangePercentField, kDescending, weak);
    }));
    _stockDisposable.set(_viewModel->getDetailInfoSignal().subscribe([weak](const QVNWebSocketMessage &m) {
        if (!weak)
            return;
        QVariantList rows;
        for (const QVNGatewayStockModel &record : m.data().RepDataStkData)
            rows.append(QVariant::fromValue(record));
        weak->setDataSource(rows);
        weak->tableView()->reloadData();
        weak->hideLoadingView();
        weak->endRefresh();
    }));
    _klineDisposable.set(_viewModel->getKlineDataSignal().subscribe([weak](const QJsonObject &jsonTbl) {
        if (!weak || !weak->_powerLineView)
            return;
        const QJsonArray data = jsonTbl.value(QStringLiteral("data")).toArray();
        if (!data.isEmpty() && data.first().isArray() && !data.first().toArray().isEmpty())
            weak->_powerLineView->refreshIndexViewWithDatas(data.first().toArray());
    }));
    _capitalDisposable.set(_viewModel->getCapitalSignal().subscribe([weak](const QJsonArray &rows) {
        if (weak)
            weak->takeCapitalRows(rows);
    }));
}

void QVNThemeDetailVC::takeCapitalRows(const QJsonArray &rows)
{
    QList<QJsonObject> incoming;
    for (const QJsonValue row : rows)
        incoming.append(row.toObject());
    chart_series::mergePushedRows(_capitalDataSource, incoming, chart_series::Push::LastRow);
    QList<QJsonArray> pane;
    for (const QJsonObject &row : std::as_const(_capitalDataSource))
        pane.append(capitalRow(row));
    if (_powerLineView)
        _powerLineView->refreshCapitalViewWithDatas(pane);
}

void QVNThemeDetailVC::dispose()
{
    _subscribed = false;
    _componentDisposable.dispose();
    _stockDisposable.dispose();
    _klineDisposable.dispose();
    _capitalDisposable.dispose();
}

void QVNThemeDetailVC::loadDataSource()
{
    if (!_viewModel)
        return;
    _capitalDataSource.clear();
    _viewModel->getKlineDataWithCode(_sCode, this);
    getPowerInfo();
    QPointer<QVNThemeDetailVC> weak(this);
    _drivenRequest.set(_viewModel->getDrivenEventWithEcode(_sCode).subscribe(
        [weak](const QJsonArray &payload) {
            if (!weak)
                return;
            weak->_drivenEventDataSource = QVNHeadLineNewsModel::mapHeadLines(payload);
            weak->tableView()->reloadData();
        },
        [](const rx::Error &) {}));
    _viewModel->getBlockComponentByName(_sName, this);
    _viewModel->getCapitalWithName(_sName, this);
}

void QVNThemeDetailVC::getPowerInfo()
{
    QPointer<QVNThemeDetailVC> weak(this);
    _powerRequest.set(_viewModel->getThemePowerWithEcode(QStringLiteral("%1.index").arg(_sCode)).subscribe(
        [weak](const QList<QVNPowerModel> &series) {
            if (weak && weak->_powerLineView)
                weak->_powerLineView->refreshViewWithDatas(series);
        },
        [](const rx::Error &) {}));
}

void QVNThemeDetailVC::viewWillAppear(bool animated)
{
    QVNBaseTableViewVC::viewWillAppear(animated);
    if (!_subscribed)
        bindSubscribers();
}

void QVNThemeDetailVC::viewWillDisappear(bool animated)
{
    QVNBaseTableViewVC::viewWillDisappear(animated);
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes(this);
    dispose();
}

void QVNThemeDetailVC::viewWillLayoutSubviews()
{
    QVNBaseTableViewVC::viewWillLayoutSubviews();
    tableView()->setFrame(QRectF(0, 0, view()->width(), view()->height()));
}

int QVNThemeDetailVC::numberOfSectionsInTableView(ui::TableView *)
{
    return 2;
}

int QVNThemeDetailVC::numberOfRowsInSection(ui::TableView *, int section)
{
    return section == 0 ? int(dataSource().size()) : int(_drivenEventDataSource.size());
}

ui::TableViewCell *QVNThemeDetailVC::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = tableView->dequeueReusableCell<QVNMoreZhangFuCell>(QString::fromLatin1(kMoreCellId));
        cell->configureCell(dataSource().value(indexPath.row));
        cell->setBackgroundColor(Qt::black);
        return cell;
    }
    auto *cell =
        tableView->dequeueReusableCell<QVNDrivenEventCell>(QString::fromLatin1(QVNDrivenEventCell::kReuseIdentifier));
    if (indexPath.row < _drivenEventDataSource.size())
        cell->configureCell(_drivenEventDataSource.at(indexPath.row));
    cell->setBackgroundColor(Qt::black);
    return cell;
}

qreal QVNThemeDetailVC::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    return ui::Screen::height() * (indexPath.section == 0 ? 55.0 : 85.0) / 667.0;
}

qreal QVNThemeDetailVC::heightForHeaderInSection(ui::TableView *, int section)
{
    return section == 1 ? kEventHeaderHeight : 0;
}

ui::View *QVNThemeDetailVC::viewForHeaderInSection(ui::TableView *, int section)
{
    if (section != 1)
        return nullptr;
    const qreal w = ui::Screen::width();
    auto *header = new ui::View();
    header->setFrame(QRectF(0, 0, w, kEventHeaderHeight));
    header->setBackgroundColor(Qt::black);
    makeBand(header, QRectF(0, 0, w, 7));
    auto *caption = new ui::Label(header);
    caption->setFrame(QRectF(10, 22, w - 20, 18));
    caption->setTextColor(kGrey);
    caption->setFont(qvnAdaptFontWithSize(18));
    caption->setText(QStringLiteral("驱动事件"));
    return header;
}

void QVNThemeDetailVC::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    ui::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    if (indexPath.section == 0) {
        if (indexPath.row >= dataSource().size())
            return;
        if (ui::ViewController *pager = ScreenFactory::shared().makeStockPager(dataSource(), indexPath.row, kQuoteRecords))
            navigation->pushViewController(pager, true);
        return;
    }
    if (indexPath.row >= _drivenEventDataSource.size())
        return;
    auto *article = new QVNThemeWebVC();
    article->setThemeId(_drivenEventDataSource.at(indexPath.row)._id);
    navigation->pushViewController(article, true);
}

void QVNThemeDetailVC::rightButtonClick(ui::View *)
{
    ui::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    if (ui::ViewController *index = ScreenFactory::shared().makeIndexDetail(_sName, _sCode))
        navigation->pushViewController(index, true);
}

void QVNThemeDetailVC::openBlockComponents()
{
    ui::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *components = new QVNBlockComponentVC();
    components->setBlockName(_sName);
    components->setTitle(_sName);
    navigation->pushViewController(components, true);
}

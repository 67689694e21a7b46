#include "Classes/Research/LegacyAnalystScreen.h"

#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Research/AnalystScreen.h"
#include "Classes/Research/LegacyHotStockScreen.h"
#include "Classes/Research/LegacyAnalystCell.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Platform/UI/Button.h"

namespace {
const QColor kHotTitle(65, 111, 216);
} // namespace

QVNAnalystViewController::QVNAnalystViewController(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
}

QVNAnalystViewController::~QVNAnalystViewController() = default;

void QVNAnalystViewController::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    // Every row is one height: the table need not ask each row.
    tableView()->setRowHeight(analystTableViewCell::kRowHeight);
    tableView()->setUniformRowHeights(true);
    setPage(1);
    setTitle(QStringLiteral("研究员"));
    setRightNavigationItemBarTitle(QStringLiteral("最热个股"), kHotTitle);
    setLeftNavigationItemBarImage(ui::Image::named(QStringLiteral("analyst_leftBtn")));
    loadDataSource();
    showLoadingView();
    addHeaderRefreshView();
    addFootRefreshView();
}

void QVNAnalystViewController::viewWillLayoutSubviews()
{
    tableView()->setFrame(view()->bounds());
}

void QVNAnalystViewController::loadDataSource()
{
    const int requested = page();
    _request.set(_client.getAnalystList(requested).subscribe(
        [this, requested](const QJsonObject &reply) {
            const QList<QVNAnalystModel> list =
                fnd::mapArray<QVNAnalystModel>(reply.value(QStringLiteral("payload"))).value_or(QList<QVNAnalystModel>());
            if (requested == 1)
                _analysts = list;
            else
                _analysts += list;
            tableView()->reloadData();
            hideLoadingView();
            endRefresh();
            setPage(requested + 1);
        },
        [this](const rx::Error &) {
            hideLoadingView();
            endRefresh();
        }));
}

void QVNAnalystViewController::refreshView()
{
    tableView()->reloadData();
}

void QVNAnalystViewController::leftButtonClick(ui::View *)
{
    auto *reader = new QVNPdfReaderViewController();
    reader->setTitle(QStringLiteral("研究员功能说明"));
    reader->loadRequestWithUrl(QVNUrlTable::at(QVNUrlTable::ExplainExpertPage));
    pushHidingBottomBar(this, reader);
}

void QVNAnalystViewController::rightButtonClick(ui::View *)
{
    pushHidingBottomBar(this, new QVNHotStockViewController());
}

void QVNAnalystViewController::openBestStock(int section)
{
    if (section >= 0 && section < _analysts.size())
        openBestStock(_analysts.at(section).maxRateStock);
}

void QVNAnalystViewController::openBestStock(const QJsonObject &best)
{
    ui::ViewController *screen = ScreenFactory::shared().makeStockDetail(
        best.value(QStringLiteral("sName")).toString(),
        QVNAnalystViewModel::marketCode(best.value(QStringLiteral("sCode")).toString()));
    pushHidingBottomBar(this, screen);
}

int QVNAnalystViewController::numberOfSectionsInTableView(ui::TableView *)
{
    return int(_analysts.size());
}

int QVNAnalystViewController::numberOfRowsInSection(ui::TableView *, int)
{
    return 1;
}

qreal QVNAnalystViewController::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return analystTableViewCell::kRowHeight;
}

ui::TableViewCell *QVNAnalystViewController::cellForRowAtIndexPath(ui::TableView *tableView,
                                                                  const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<analystTableViewCell>(analystTableViewCell::kIdentifier);
    if (indexPath.section >= _analysts.size())
        return cell;
    const QVNAnalystModel &analyst = _analysts.at(indexPath.section);
    cell->configureCell(analyst);
    QPointer<QVNAnalystViewController> weak(this);
    const QJsonObject best = analyst.maxRateStock;
    cell->reuseDisposables() += cell->stockBtn()->clicks().subscribe([weak, best](const rx::Unit &) {
        if (weak)
            weak->openBestStock(best);
    });
    return cell;
}

void QVNAnalystViewController::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section >= _analysts.size())
        return;
    // The analyst page reads the ranking record through its own type: the same keys.
    const auto analyst = fnd::mapModel<QVNAnalyst2Model>(fnd::toJson(_analysts.at(indexPath.section)));
    auto *detail = new QVNAnalystDetailViewController();
    detail->setAnalystModel(analyst.value_or(QVNAnalyst2Model()));
    pushHidingBottomBar(this, detail);
}

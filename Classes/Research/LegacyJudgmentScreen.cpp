#include "Classes/Research/LegacyJudgmentScreen.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Research/ResearchRequests.h"
#include "Classes/Research/ReportDetailScreen.h"
#include "Classes/Research/LegacyReportCell.h"
#include "Classes/Research/LegacyJudgmentHeaderView.h"
#include "Classes/Research/ResearchTexts.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcRead, "quillmere.research.read")

constexpr qreal kGap = 10;
constexpr qreal kListHead = 45;
constexpr qreal kSectionHeader = 10;
constexpr qreal kNoHeight = 0.01;
const QString kGapIdentifier = QStringLiteral("gap");
} // namespace

QVNReadViewController::QVNReadViewController(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
    setTableViewStyle(kTableViewStyleGrouped);
}

QVNReadViewController::~QVNReadViewController()
{
    // The header goes first, before the table it sits beside.
    delete _readView.data();
}

void QVNReadViewController::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    setTitle(QStringLiteral("个股研判"));
    setBackNavigationItem();
    view()->setBackgroundColor(Qt::black);
    tableView()->setBackgroundColor(Qt::black);
    // Every row is one height: the table need not ask each row.
    tableView()->setRowHeight(QVNReadCell::kRowHeight);
    tableView()->setUniformRowHeights(true);
    loadDataSource();
    showLoadingView();
    addHeaderRefreshView();
    _headerBlockHeight = ui::Screen::height() * 0.25;
    _readView = new QVNreadView(QRectF(0, 0, ui::Screen::width(), _headerBlockHeight + kGap + kListHead), kGap,
                                kListHead, _hotModel, view());
}

void QVNReadViewController::viewWillLayoutSubviews()
{
    const QRectF bounds = view()->bounds();
    const qreal top = _headerBlockHeight + kGap + kListHead;
    tableView()->setFrame(kGap, top, bounds.width() - 2 * kGap, bounds.height() - top);
}

void QVNReadViewController::loadDataSource()
{
    QPointer<QVNReadViewController> weak(this);
    _request.set(QVNAnalystViewModel::shareStatistics().getReadStocks(_hotModel._id).subscribe(
        [weak](const QJsonObject &reply) {
            if (!weak)
                return;
            qCDebug(lcRead) << "reports" << reply;
            weak->_records = fnd::mapArray<QVNHotDetailAnalystListModel>(reply.value(QStringLiteral("payload")))
                                 .value_or(QList<QVNHotDetailAnalystListModel>());
            const QString number = QString::number(weak->_records.size());
            const QString text = QStringLiteral("五年内推荐数量%1篇").arg(number);
            if (weak->_readView) {
                ui::Label *count = weak->_readView->selectLabel();
                count->setFont(qvnAdaptFontWithSize(16));
                count->setTextColor(research::kGrey);
                count->setText(text, {ui::TextRange{int(text.indexOf(number, 8)), int(number.size()), QColor(Qt::white),
                                                    std::nullopt}});
            }
            weak->hideLoadingView();
            weak->endRefresh();
            weak->tableView()->reloadData();
        },
        [weak](const rx::Error &) {
            if (!weak)
                return;
            weak->hideLoadingView();
            weak->endRefresh();
        }));
}

void QVNReadViewController::openReport(int section)
{
    if (section >= 0 && section < _records.size())
        openReport(_records.at(section));
}

void QVNReadViewController::openReport(const QVNHotDetailAnalystListModel &record)
{
    if (!navigationController())
        return;
    auto *report = new QVNQmxReporController();
    report->setHotDetailModel(record);
    navigationController()->pushViewController(report, true);
}

int QVNReadViewController::numberOfSectionsInTableView(ui::TableView *)
{
    return int(_records.size());
}

int QVNReadViewController::numberOfRowsInSection(ui::TableView *, int)
{
    return 1;
}

qreal QVNReadViewController::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return QVNReadCell::kRowHeight;
}

qreal QVNReadViewController::heightForHeaderInSection(ui::TableView *, int)
{
    return kSectionHeader;
}

qreal QVNReadViewController::heightForFooterInSection(ui::TableView *, int)
{
    return kNoHeight;
}

ui::View *QVNReadViewController::viewForHeaderInSection(ui::TableView *tableView, int)
{
    if (ui::View *gap = tableView->dequeueReusableHeaderFooterView(kGapIdentifier))
        return gap;
    auto *header = new ui::View();
    header->setBackgroundColor(Qt::black);
    return header;
}

ui::TableViewCell *QVNReadViewController::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<QVNReadCell>(QVNReadCell::kIdentifier);
    if (indexPath.section >= _records.size())
        return cell;
    const QVNHotDetailAnalystListModel record = _records.at(indexPath.section);
    cell->configureCell(record);
    QPointer<QVNReadViewController> weak(this);
    cell->reuseDisposables() += cell->researchReportBtn()->clicks().subscribe([weak, record](const rx::Unit &) {
        if (weak)
            weak->openReport(record);
    });
    return cell;
}

void QVNReadViewController::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
}

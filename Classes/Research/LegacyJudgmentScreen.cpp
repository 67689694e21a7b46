/*
 * Shows the reports behind one hot stock. setHotModel must come before the view loads, since both
 * the request (by _hotModel._id) and the header read it. viewDidLoad sends the request and adds
 * the header as a sibling above the table, and viewWillLayoutSubviews places the table beneath it.
 * Each report is its own section, with one row and a 10-high black header. The cell's report
 * button opens the report detail, while a plain selection only deselects.
 */
#include "Classes/Research/LegacyJudgmentScreen.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Research/LegacyJudgmentHeaderView.h"
#include "Classes/Research/LegacyReportCell.h"
#include "Classes/Research/ReportDetailScreen.h"
#include "Classes/Research/ResearchRequests.h"
#include "Classes/Research/ResearchTexts.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

#include <QLoggingCategory>

namespace research {

namespace {
Q_LOGGING_CATEGORY(lcRead, "qm.research.read")

constexpr qreal kGap = 10;
constexpr qreal kListHead = 45;
constexpr qreal kSectionHeader = 10;
constexpr qreal kNoHeight = 0.01;
const QString kGapIdentifier = QStringLiteral("gap");
} // namespace

LegacyJudgmentScreen::LegacyJudgmentScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
    // Set in the constructor, before the table is created, so the grouped style applies to it.
    setTableViewStyle(kTableViewStyleGrouped);
}

LegacyJudgmentScreen::~LegacyJudgmentScreen()
{
    // The header goes first, before the table it sits beside.
    delete _readView.data();
}

void LegacyJudgmentScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    setTitle(QStringLiteral("个股研判"));
    setBackNavigationItem();
    view()->setBackgroundColor(Qt::black);
    tableView()->setBackgroundColor(Qt::black);
    // Every row is one height: the table need not ask each row.
    tableView()->setRowHeight(LegacyReportCell::kRowHeight);
    tableView()->setUniformRowHeights(true);
    loadDataSource();
    showLoadingView();
    addHeaderRefreshView();
    // A quarter of the screen height; on a 667-high screen this is 166.75, making the header
    // 221.75 tall.
    _headerBlockHeight = ui::Screen::height() * 0.25;
    // A child of the screen's view rather than the table's header, so it stays put while the table
    // scrolls.
    _readView = new LegacyJudgmentHeaderView(QRectF(0, 0, ui::Screen::width(), _headerBlockHeight + kGap + kListHead), kGap,
                                kListHead, _hotModel, view());
}

void LegacyJudgmentScreen::viewWillLayoutSubviews()
{
    const QRectF bounds = view()->bounds();
    // Must equal the header's total height so the table starts right under it.
    const qreal top = _headerBlockHeight + kGap + kListHead;
    tableView()->setFrame(kGap, top, bounds.width() - 2 * kGap, bounds.height() - top);
}

void LegacyJudgmentScreen::loadDataSource()
{
    // Only a header refresh is added, and every load fetches the whole list in one request.
    _request.set(ResearchRequests::shared().getReadStocks(_hotModel._id).subscribe(
        reactive::guard(this, [this](const QJsonObject &reply) {
            qCDebug(lcRead) << "reports" << reply;
            // A missing payload becomes an empty list, and the count then reads 0.
            _records = foundation::mapArray<LegacyReportRecord>(reply.value(QStringLiteral("payload")))
                           .value_or(QList<LegacyReportRecord>());
            // Grey text with the number, which follows the prefix, in white.
            const QString prefix = QStringLiteral("五年内推荐数量");
            // With 12 reports the text is the prefix + "12" + "篇", and the white range starts at
            // prefix.size() with length 2.
            const QString number = QString::number(_records.size());
            const QString text = prefix + number + QStringLiteral("篇");
            // The header may already be gone, and the QPointer is then null.
            if (_readView) {
                ui::Label *count = _readView->selectLabel();
                count->setFont(core::baseui::adaptiveFont(16));
                count->setTextColor(research::kGrey);
                count->setText(text, {ui::TextRange{int(prefix.size()), int(number.size()), QColor(Qt::white),
                                                    std::nullopt}});
            }
            hideLoadingView();
            endRefresh();
            tableView()->reloadData();
        }),
        reactive::guard(this, [this](const reactive::Error &) {
            hideLoadingView();
            endRefresh();
        })));
}

void LegacyJudgmentScreen::openReport(int section)
{
    // An out-of-range section does nothing.
    if (section >= 0 && section < _records.size())
        openReport(_records.at(section));
}

void LegacyJudgmentScreen::openReport(const LegacyReportRecord &record)
{
    // Without a navigation controller there is nowhere to push, so nothing opens.
    if (!navigationController())
        return;
    auto *report = new ReportDetailScreen();
    report->setHotDetailModel(record);
    navigationController()->pushViewController(report, true);
}

int LegacyJudgmentScreen::numberOfSectionsInTableView(ui::TableView *)
{
    return int(_records.size());
}

int LegacyJudgmentScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return 1;
}

// Matches the uniform row height set in viewDidLoad.
qreal LegacyJudgmentScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return LegacyReportCell::kRowHeight;
}

qreal LegacyJudgmentScreen::heightForHeaderInSection(ui::TableView *, int)
{
    return kSectionHeader;
}

qreal LegacyJudgmentScreen::heightForFooterInSection(ui::TableView *, int)
{
    return kNoHeight;
}

ui::View *LegacyJudgmentScreen::viewForHeaderInSection(ui::TableView *tableView, int)
{
    // Reuses a dequeued gap view when one exists; otherwise a fresh black view serves as the
    // 10-high section spacer.
    if (ui::View *gap = tableView->dequeueReusableHeaderFooterView(kGapIdentifier))
        return gap;
    auto *header = new ui::View();
    header->setBackgroundColor(Qt::black);
    return header;
}

ui::TableViewCell *LegacyJudgmentScreen::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<LegacyReportCell>(LegacyReportCell::kIdentifier);
    if (indexPath.section >= _records.size())
        return cell;
    // Copied by value, so the button opens this report even if _records is replaced later.
    const LegacyReportRecord record = _records.at(indexPath.section);
    cell->configureCell(record);
    cell->reuseDisposables() += cell->researchReportBtn()->clicks().subscribe(
        reactive::guard(this, [this, record](const reactive::Unit &) {
            openReport(record);
        }));
    return cell;
}

void LegacyJudgmentScreen::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    // Selection only deselects; reports open through the cell's button.
    tableView->deselectRowAtIndexPath(indexPath, true);
}

} // namespace research

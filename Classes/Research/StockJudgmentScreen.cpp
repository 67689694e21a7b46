/*
 * Shows analysts' recommendations for one stock. On load it asks `_viewModel` for both
 * recommendation lists and for a hot-stock summary, and builds a header cell and a two-segment
 * control above the table. Segment 0 fills `_sixMonths` and segment 1 fills `_fiveYears`; each
 * reply retitles its segment with the report total and reloads the table. Every table callback
 * reads `shownList()`, which `_shown` picks. Row layout comes from `research::judgmentRows`, using
 * the analyst's report count and `sectionIsOpen` flag; selecting rows flips that flag, and buttons
 * push report or analyst screens.
 */
#include "Classes/Research/StockJudgmentScreen.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Research/AnalystScreen.h"
#include "Classes/Research/JudgmentCell.h"
#include "Classes/Research/ReportDetailScreen.h"
#include "Classes/Research/ResearchTexts.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/SegmentedControl.h"

#include <QJsonDocument>
#include <QLoggingCategory>

namespace research {

namespace {
// Reply objects are dumped to this category at debug level.
Q_LOGGING_CATEGORY(lcJudgment, "qm.research.judgment")

constexpr int kCodeDigits = 6;
// The title view is inset this much on each side, so its width is the screen width minus 160.
constexpr qreal kTitleInset = 80;
// The code line starts at y 20, so the caption (0 to 22) and the code line (20 to 42) overlap by 2
// inside the 44-high title view.
constexpr qreal kTitleLineHeight = 22;
const QColor kSystemGrey(128, 128, 128); // 50 % white

// The row cells by identifier: each variant has its own.
JudgmentCell *makeRowCell(const QString &identifier)
{
    // Any identifier other than the report or expand identifier, including an unknown one, gets
    // the Head variant.
    const JudgmentCell::Variant variant = identifier == JudgmentCell::kReportIdentifier
                                                      ? JudgmentCell::Variant::Report
                                                  : identifier == JudgmentCell::kExpandIdentifier
                                                      ? JudgmentCell::Variant::Expand
                                                      : JudgmentCell::Variant::Head;
    // Each call builds a fresh cell: this is the registered factory for all three row identifiers,
    // and `cellForRowAtIndexPath` also calls it when dequeuing yields nothing.
    return new JudgmentCell(variant);
}
} // namespace

StockJudgmentScreen::StockJudgmentScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
}

StockJudgmentScreen::~StockJudgmentScreen() = default;

void StockJudgmentScreen::setCode(const QString &code)
{
    _code = code.size() > kCodeDigits ? code.right(kCodeDigits) : code;
}

const QList<AnalystJudgmentRecord> &StockJudgmentScreen::shownList() const
{
    // Any value of `_shown` other than 0 reads the five-year list.
    return _shown == 0 ? _sixMonths : _fiveYears;
}

void StockJudgmentScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    view()->setBackgroundColor(Qt::black);
    // Trimming is idempotent, so a code set before the view loaded stays as it was.
    setCode(_code);
    // Creates `_codeLine`, which the hot-stock reply later fills with name and code.
    buildTitleView();
    setBackNavigationItem();
    // Both lists are requested at once, so each segment title can show its total before it is
    // selected.
    requestSegment(0);
    requestSegment(1);
    // An error hides the loading view and ends the refresh, leaving the header text unset.
    _disposables += _viewModel.searchAnalystCode(_code).subscribe(
        reactive::guard(this, [this](const QJsonObject &reply) {
            qCDebug(lcJudgment) << "hot stock" << reply;
            hotStockArrived(reply.value(QStringLiteral("payload")));
        }),
        reactive::guard(this, [this](const reactive::Error &) {
            hideLoadingView();
            endRefresh();
        }));
    // The right bar button opens the quote screen through `rightButtonClick`.
    setRightNavigationItemBarTitle(QStringLiteral("行情"), research::kBlue);

    const qreal tableWidth = ui::Screen::width() - 2 * kMargin;
    _topView = new ui::View(view());
    // This top block holds the header cell and, below it, the segment control;
    // `viewWillLayoutSubviews` starts the table below this block.
    _topView->setFrame(kMargin, 0, tableWidth, kHeaderBlockHeight);
    _headerCell = new JudgmentCell(JudgmentCell::Variant::Header, _topView);
    _headerCell->setFrame(0, 0, tableWidth, JudgmentCell::kHeaderHeight);
    // The '*' titles are placeholders until `segmentArrived` writes each segment's report total.
    _segmentView = new ui::SegmentedControl({QStringLiteral("六个月推荐*篇"), QStringLiteral("五年内推荐*篇")}, _topView);
    _segmentView->setFrame(0, JudgmentCell::kHeaderHeight, ui::Screen::width() - 2 * kMargin, kSegmentHeight);
    // Starting on segment 0 matches the initial `_shown` of 0.
    _segmentView->setSelectedSegmentIndex(0);
    _segmentView->setTintColor(research::kBlue);
    _segmentView->setTitleColor(Qt::white, false);
    _segmentView->setTitleColor(Qt::black, true);
    _disposables += _segmentView->valueChanges().subscribe([this](int segment) { segmentChanged(segment); });

    // All three row kinds share one factory, which picks the variant from the identifier.
    for (const QString &identifier : {JudgmentCell::kHeadIdentifier, JudgmentCell::kReportIdentifier,
                                      JudgmentCell::kExpandIdentifier})
        tableView()->registerCellFactory(identifier, makeRowCell);
}

void StockJudgmentScreen::buildTitleView()
{
    // On a 375-wide screen this gives 375 − 160 = 215.
    const qreal w = ui::Screen::width() - 2 * kTitleInset;
    auto *title = new ui::View();
    title->setFrame(kTitleInset, 0, w, 44);
    auto *caption = new ui::Label(title);
    caption->setFrame(0, 0, w, kTitleLineHeight);
    caption->setText(QStringLiteral("个股研判"));
    caption->setTextColor(Qt::white);
    caption->setFont(core::baseui::adaptiveFont(17));
    caption->setTextAlignment(Qt::AlignHCenter);
    _codeLine = new ui::Label(title);
    _codeLine->setFrame(0, 20, w, kTitleLineHeight);
    _codeLine->setTextColor(kSystemGrey);
    _codeLine->setFont(core::baseui::adaptiveFont(12));
    _codeLine->setTextAlignment(Qt::AlignHCenter);
    navigationItem()->setTitleView(title);
}

void StockJudgmentScreen::viewWillLayoutSubviews()
{
    const QRectF bounds = view()->bounds();
    const qreal top = kHeaderBlockHeight + kMargin;
    // With the constants, `top` is 113 + 10 = 123, and the table fills the rest of the height.
    tableView()->setFrame(kMargin, top, bounds.width() - 2 * kMargin, bounds.height() - top);
}

void StockJudgmentScreen::requestSegment(int segment)
{
    // The two-element array means `segment` must be 0 or 1; a new request for a segment is set
    // into that segment's holder.
    _requests[segment].set(_viewModel.getReadStocksV2(_code, segment).subscribe(
        reactive::guard(this, [this, segment](const QJsonObject &reply) {
            qCDebug(lcJudgment) << "recommendations" << segment << reply;
            segmentArrived(segment, reply.value(QStringLiteral("payload")));
        }),
        reactive::guard(this, [this](const reactive::Error &) {
            hideLoadingView();
            endRefresh();
        })));
}

void StockJudgmentScreen::segmentArrived(int segment, const QJsonValue &payload)
{
    // A payload that does not map to records leaves an empty list rather than keeping the old one.
    listOf(segment) = foundation::mapArray<AnalystJudgmentRecord>(payload).value_or(QList<AnalystJudgmentRecord>());
    const qint64 total = research::reportTotal(listOf(segment));
    _segmentView->setTitle(segment == 0 ? QStringLiteral("六个月推荐%1篇").arg(total)
                                        : QStringLiteral("五年内推荐%1篇").arg(total),
                           segment);
    // `_shown` follows the control, not the reply, so a reply for the other segment updates its
    // title without switching the list on screen.
    _shown = _segmentView->selectedSegmentIndex() == 1 ? 1 : 0;
    tableView()->reloadData();
    hideLoadingView();
    endRefresh();
}

void StockJudgmentScreen::hotStockArrived(const QJsonValue &payload)
{
    // A payload holding a null anywhere (or null itself) leaves the header as it is.
    if (!payload.isObject() || QJsonDocument(payload.toObject()).toJson(QJsonDocument::Compact).contains("null"))
        return;
    const QJsonObject hot = payload.toObject();
    // The code line reads "name code", from the payload's `sName` and `sCode`.
    _codeLine->setText(QStringLiteral("%1 %2").arg(hot.value(QStringLiteral("sName")).toString(),
                                                   hot.value(QStringLiteral("sCode")).toString()));
    // Both prices are formatted with two decimals; for example, 12.5 and 15 give "12.50元-15.00元".
    _headerCell->targetPriceRangeLabel()->setText(
        QString::asprintf("%.2f元-%.2f元", research::numberOf(hot.value(QStringLiteral("minFTargetPriceL"))),
                          research::numberOf(hot.value(QStringLiteral("maxFTargetPriceH")))));
    // `forceIndex` is shown as a percentage with two decimals; for example, 63.456 gives "63.46%".
    _headerCell->winLabel()->setText(QString::asprintf("%.2f%%", research::numberOf(hot.value(QStringLiteral("forceIndex")))));
}

void StockJudgmentScreen::segmentChanged(int segment)
{
    // An empty list is requested again each time it is selected. `_shown` stays unchanged, and
    // `segmentArrived` later takes the new index from the control.
    if (listOf(segment).isEmpty()) {
        requestSegment(segment);
        return;
    }
    _shown = segment;
    tableView()->reloadData();
}

void StockJudgmentScreen::rightButtonClick(ui::View *)
{
    // Because `setCode` keeps only the last six characters, a code such as SH followed by six
    // digits reaches here as the digits alone and is rebuilt through `marketCode`.
    QString code = _code;
    if (!code.contains(QLatin1String("SH")) && !code.contains(QLatin1String("SZ")))
        code = ResearchRequests::marketCode(code);
    if (!navigationController())
        return;
    // The name is passed as "--"; if the factory returns null, nothing is pushed.
    if (ui::ViewController *screen = core::baseui::ScreenFactory::shared().makeStockDetail(QStringLiteral("--"), code))
        navigationController()->pushViewController(screen, true);
}

void StockJudgmentScreen::openReport(int section, int row)
{
    const QList<AnalystJudgmentRecord> &list = shownList();
    // An index outside the shown list or its reports is ignored.
    if (section >= 0 && section < list.size() && row >= 0 && row < list.at(section).reports.size())
        openReport(list.at(section).reports.at(row));
}

void StockJudgmentScreen::openReport(const JudgmentReportRecord &report)
{
    if (!navigationController())
        return;
    auto *reader = new ReportDetailScreen();
    reader->setQmxReportId(report.qmxReportId);
    navigationController()->pushViewController(reader, true);
}

void StockJudgmentScreen::openAnalyst(int section)
{
    const QList<AnalystJudgmentRecord> &list = shownList();
    if (section >= 0 && section < list.size())
        openAnalyst(list.at(section));
}

void StockJudgmentScreen::openAnalyst(const AnalystJudgmentRecord &model)
{
    if (!navigationController())
        return;
    // Only the id and name are filled; `AnalystScreen` receives this partial record.
    AnalystRecord analyst;
    analyst._id = model.analystId;
    analyst.name = model.name;
    auto *detail = new AnalystScreen();
    detail->setAnalystModel(analyst);
    navigationController()->pushViewController(detail, true);
}

int StockJudgmentScreen::numberOfSectionsInTableView(ui::TableView *)
{
    return int(shownList().size());
}

int StockJudgmentScreen::numberOfRowsInSection(ui::TableView *, int section)
{
    // `section` comes from the table, within the count given by `numberOfSectionsInTableView`.
    const AnalystJudgmentRecord &analyst = shownList().at(section);
    return int(research::judgmentRows(int(analyst.reports.size()), analyst.sectionIsOpen).size());
}

qreal StockJudgmentScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    const AnalystJudgmentRecord &analyst = shownList().at(indexPath.section);
    // `QList::value` returns a default-constructed row for an index outside the computed rows.
    return research::judgmentRows(int(analyst.reports.size()), analyst.sectionIsOpen).value(indexPath.row).height;
}

ui::TableViewCell *StockJudgmentScreen::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    const AnalystJudgmentRecord &analyst = shownList().at(indexPath.section);
    const research::JudgmentRow row =
        research::judgmentRows(int(analyst.reports.size()), analyst.sectionIsOpen).value(indexPath.row);
    // Head and Report kinds map to their identifiers, and every other kind maps to Expand.
    const QString identifier = row.kind == research::JudgmentRowKind::Head     ? JudgmentCell::kHeadIdentifier
                               : row.kind == research::JudgmentRowKind::Report ? JudgmentCell::kReportIdentifier
                                                                                : JudgmentCell::kExpandIdentifier;
    auto *cell = qobject_cast<JudgmentCell *>(tableView->dequeueReusableCell(identifier));
    if (!cell)
        cell = makeRowCell(identifier);
    // Head rows use `ybButton` and other rows use `yb2Button`; either can be null, which skips the
    // wiring.
    core::baseui::IndexPathButton *report = row.kind == research::JudgmentRowKind::Head ? cell->ybButton() : cell->yb2Button();
    if (report) {
        // The button records its index path so it can be matched back to its row.
        report->setSection(indexPath.section);
        report->setRow(indexPath.row);
        // The row's own report: an analyst without reports has none (its button is off).
        if (indexPath.row >= 0 && indexPath.row < analyst.reports.size()) {
            // Row n opens report n. The report is copied into the lambda, so a later list reload
            // does not affect a pending click.
            cell->reuseDisposables() += report->clicks().subscribe(
                reactive::guard(this, [this, shown = analyst.reports.at(indexPath.row)](const reactive::Unit &) {
                    openReport(shown);
                }));
        }
    }
    if (cell->peopleBtn()) {
        // The analyst record is copied into the lambda; the subscription goes into the cell's
        // reuse disposables together with the report click.
        cell->reuseDisposables() += cell->peopleBtn()->clicks().subscribe(
            reactive::guard(this, [this, analyst](const reactive::Unit &) {
                openAnalyst(analyst);
            }));
    }
    // Report rows show the collapse arrow only when `row.mark` is set, and Expand rows show the
    // drop-down arrow the same way.
    if (row.kind == research::JudgmentRowKind::Report)
        cell->collapseImage()->setHidden(!row.mark);
    if (row.kind == research::JudgmentRowKind::Expand)
        cell->dropDownImage()->setHidden(!row.mark);
    cell->configureCell(analyst, indexPath);
    return cell;
}

void StockJudgmentScreen::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The mutable list is used because `sectionIsOpen` lives in the records. The open state lasts
    // until a reply replaces that segment's list.
    QList<AnalystJudgmentRecord> &list = listOf(_shown);
    if (indexPath.section >= list.size())
        return;
    AnalystJudgmentRecord &analyst = list[indexPath.section];
    const int reports = int(analyst.reports.size());
    // For example, a closed analyst with 3 reports opens on a tap of row 1. Once open, a tap of
    // row 2 (reports − 1) closes it. An analyst with one report never changes, and other taps
    // return without a reload.
    if (!analyst.sectionIsOpen && indexPath.row == 1 && reports > 1)
        analyst.sectionIsOpen = true;
    else if (analyst.sectionIsOpen && indexPath.row == reports - 1 && indexPath.row > 0)
        analyst.sectionIsOpen = false;
    else
        return;
    // Only the toggled section reloads, so its row count and heights are recomputed from
    // `judgmentRows`.
    tableView->reloadSections({indexPath.section});
}

} // namespace research

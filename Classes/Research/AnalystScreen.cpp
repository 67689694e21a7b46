/*
 * Detail screen of one analyst: setAnalystModel has to come before the view loads, because
 * viewDidLoad reads the record's _id and name. Loading starts two requests, the summary and the
 * recommended stocks, and each answer reloads the table. The table has three sections: win rate,
 * rank and a spacer; total, wins, losses and a spacer; then one row per recommended stock under a
 * column header. Summary figures are written into the shared record and announced with
 * analystModelWritten. A tap on a stock row opens the stock's detail, and its lock button opens
 * the report behind it.
 */
#include "Classes/Research/AnalystScreen.h"

#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Research/RecommendedStockCell.h"
#include "Classes/Research/ReportDetailScreen.h"
#include "Classes/Research/ResearchTexts.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

#include <QLoggingCategory>

namespace research {

namespace {
Q_LOGGING_CATEGORY(lcAnalystDetail, "qm.research.analyst")

const QColor kTitleGrey(142, 142, 142);
const QColor kSpacer(30, 30, 30);
const QColor kSummaryLine(160, 160, 160, 51);
const QString kSummaryIdentifier = QStringLiteral("cell2");
const QString kListHeaderIdentifier = QStringLiteral("listHeader");
constexpr int kCaptionTag = 1;
constexpr qreal kSideInset = 10;

// A summary row: the title at the left, the value at the right, a line at the bottom.
class AnalystSummaryCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    explicit AnalystSummaryCell(const QString &reuseIdentifier)
        : core::baseui::BaseListCell(reuseIdentifier)
    {
        setSelectionStyle(SelectionStyle::None);
        const qreal w = ui::Screen::width();
        title = new ui::Label(contentView());
        title->setFont(ui::Font::systemFontOfSize(14));
        title->setTextColor(kTitleGrey);
        value = new ui::Label(contentView());
        value->setTextColor(kTitleGrey);
        value->setTextAlignment(Qt::AlignRight);
        line = new ui::View(contentView());
        line->setBackgroundColor(kSummaryLine);
        // These frames use the summary row height; place() sets them again for the height of
        // whichever row the cell is reused for.
        title->setFrame(15, 0, w / 2, AnalystScreen::kSummaryRowHeight);
        value->setFrame(w / 2, 0, w / 2 - 15, AnalystScreen::kSummaryRowHeight);
    }
    void place(qreal height)
    {
        const qreal w = ui::Screen::width();
        title->setFrame(15, 0, w / 2, height);
        value->setFrame(w / 2, 0, w / 2 - 15, height);
        // The line starts at the side inset and runs to the right edge, on the row's last point.
        line->setFrame(kSideInset, height - 1, w - kSideInset, 1);
    }
    ui::Label *title;
    ui::Label *value;
    ui::View *line;
};

// The last row of sections 0 and 1; the row counts are 3 and 4.
bool isSpacer(const ui::IndexPath &indexPath)
{
    return (indexPath.section == 0 && indexPath.row == 2) || (indexPath.section == 1 && indexPath.row == 3);
}
} // namespace

AnalystScreen::AnalystScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
}

AnalystScreen::~AnalystScreen() = default;

void AnalystScreen::setAnalystModel(std::shared_ptr<AnalystRecord> model)
{
    // A null model is replaced by an empty record, so later reads of _id and name always have a
    // record to go to.
    _analystModel = model ? std::move(model) : std::make_shared<AnalystRecord>();
    setTitle(QStringLiteral("%1的荐股详情").arg(_analystModel->name));
}

void AnalystScreen::setAnalystModel(const AnalystRecord &model)
{
    setAnalystModel(std::make_shared<AnalystRecord>(model));
}

void AnalystScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    view()->setBackgroundColor(Qt::black);
    setBackNavigationItem();
    ResearchRequests &client = ResearchRequests::shared();
    // Both requests are kept in _disposables, which makes their lifetime the screen's.
    _disposables += client.getAnalystSummary(_analystModel->_id).subscribe(
        reactive::guard(this, [this](const QJsonObject &reply) {
            qCDebug(lcAnalystDetail) << "summary" << reply;
            summaryArrived(reply.value(QStringLiteral("payload")).toObject());
        }),
        reactive::guard(this, [this](const reactive::Error &) {
            summaryFailed();
        }));
    _disposables += client.getAnalystStocks(_analystModel->_id).subscribe(
        reactive::guard(this, [this](const QJsonObject &reply) {
            qCDebug(lcAnalystDetail) << "stocks" << reply;
            stocksArrived(reply.value(QStringLiteral("payload")));
        }),
        reactive::guard(this, [this](const reactive::Error &) {
            // A failed stock request stops the loading and refresh indicators but leaves the list
            // empty and the footer hidden.
            hideLoadingView();
            endRefresh();
        }));
    hideLoadingView();
    setTitle(QStringLiteral("%1的荐股详情").arg(_analystModel->name));
    // Index 0 and 1 serve section 0; section 1 uses row + 2, so index 2 to 4.
    _rowTitles = {QStringLiteral("预测准确率"), QStringLiteral("澜舟排名"), QStringLiteral("五年共推荐"),
                  QStringLiteral("上涨"), QStringLiteral("下跌")};
    // Hidden until stocksArrived finds no stocks.
    auto *footer = new ui::Label();
    footer->setFrame(0, 0, ui::Screen::width(), 100);
    footer->setText(QStringLiteral("该研究员五年内都未发布过研报"));
    footer->setTextColor(Qt::white);
    footer->setFont(ui::Font::systemFontOfSize(15));
    footer->setTextAlignment(Qt::AlignHCenter);
    footer->setHidden(true);
    _footerLabel = footer;
    tableView()->setTableFooterView(footer);
}

void AnalystScreen::viewWillLayoutSubviews()
{
    tableView()->setFrame(view()->bounds());
}

void AnalystScreen::summaryArrived(const QJsonObject &payload)
{
    AnalystRecord &analyst = *_analystModel;
    // A figure may come as a JSON number or as text read by numberOf; any other value, or a
    // missing key, gives no value.
    const auto number = [&payload](const char *key) -> std::optional<double> {
        const QJsonValue value = payload.value(QLatin1String(key));
        if (value.isDouble())
            return value.toDouble();
        if (value.isString())
            return research::numberOf(value);
        return std::nullopt;
    };
    analyst.rank = number("rank");
    analyst.total = number("total");
    analyst.winRate = number("winRate");
    analyst.win = number("win");
    analyst.lose = number("lose");
    // The three counts fall back to 0, while rank and win rate may stay without a value.
    for (std::optional<double> *count : {&analyst.total, &analyst.win, &analyst.lose}) {
        if (!*count)
            *count = 0;
    }
    tableView()->reloadData();
    // Emitted after the reload, once the record holds the new figures.
    emit analystModelWritten();
}

void AnalystScreen::summaryFailed()
{
    // On failure only the counts are set, to 0; rank and win rate keep what the record had.
    _analystModel->total = 0;
    _analystModel->win = 0;
    _analystModel->lose = 0;
    tableView()->reloadData();
    emit analystModelWritten();
}

void AnalystScreen::stocksArrived(const QJsonValue &payload)
{
    // A payload that does not map gives an empty list, which shows the footer.
    _stocks = foundation::mapArray<RecommendedStockRecord>(payload).value_or(QList<RecommendedStockRecord>());
    if (_stocks.isEmpty())
        _footerLabel->setHidden(false);
    tableView()->reloadData();
    hideLoadingView();
    endRefresh();
}

int AnalystScreen::numberOfSectionsInTableView(ui::TableView *)
{
    return 3;
}

int AnalystScreen::numberOfRowsInSection(ui::TableView *, int section)
{
    // Section 0 has 3 rows, section 1 has 4, and section 2 one row per stock.
    return section == 0 ? 3 : section == 1 ? 4 : int(_stocks.size());
}

qreal AnalystScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    return indexPath.section < 2 && isSpacer(indexPath) ? kSpacerHeight : kSummaryRowHeight;
}

qreal AnalystScreen::heightForHeaderInSection(ui::TableView *, int section)
{
    // Only the stock list has a header; the summary sections have none.
    return section == 2 ? kListHeaderHeight : kNoHeight;
}

qreal AnalystScreen::heightForFooterInSection(ui::TableView *, int)
{
    return kNoHeight;
}

ui::View *AnalystScreen::viewForHeaderInSection(ui::TableView *tableView, int section)
{
    if (section != 2)
        return nullptr;
    // Kept across reloads: only the caption is written again.
    ui::View *header = tableView->dequeueReusableHeaderFooterView(kListHeaderIdentifier);
    // A header is made only when none can be dequeued; the caption is then found by its tag.
    if (!header)
        header = makeListHeader();
    if (auto *caption = qobject_cast<ui::Label *>(header->viewWithTag(kCaptionTag)))
        caption->setText(QStringLiteral("%1的荐股列表").arg(_analystModel->name));
    return header;
}

ui::View *AnalystScreen::makeListHeader() const
{
    const qreal w = ui::Screen::width();
    auto *header = new ui::View();
    header->setFrame(0, 0, w, kListHeaderHeight - 1);
    header->setBackgroundColor(Qt::black);
    auto *caption = new ui::Label(header);
    caption->setFrame(kSideInset, 1, w, 43);
    caption->setTag(kCaptionTag);
    caption->setFont(ui::Font::systemFontOfSize(16));
    caption->setTextColor(kTitleGrey);
    const QStringList titles = {QStringLiteral("   股票名称"), QStringLiteral("推荐日期"), QStringLiteral("最高点涨幅"),
                                QStringLiteral("依据研报")};
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight};
    for (int i = 0; i < titles.size(); ++i) {
        auto *column = new ui::Label(header);
        // Quarter-width columns; on a 375-point screen they start at 0, 93.75, 187.5 and 281.25,
        // the last 10 points narrower so its right-aligned title keeps off the edge.
        column->setFrame(i * w / 4, 45, w / 4 - (i == 3 ? kSideInset : 0), 20);
        column->setText(titles.at(i));
        column->setFont(ui::Font::systemFontOfSize(13));
        column->setTextColor(kTitleGrey);
        column->setTextAlignment(alignments[i]);
    }
    return header;
}

ui::TableViewCell *AnalystScreen::cellForRowAtIndexPath(ui::TableView *tableView,
                                                                        const ui::IndexPath &indexPath)
{
    if (indexPath.section == 2) {
        auto *cell = tableView->dequeueReusableCell<RecommendedStockCell>(RecommendedStockCell::kIdentifier);
        // A row past the list returns the cell without filling it.
        if (indexPath.row >= _stocks.size())
            return cell;
        // A copy that the click handler captures, so the handler does not depend on _stocks, which
        // stocksArrived replaces.
        const RecommendedStockRecord stock = _stocks.at(indexPath.row);
        cell->configureDetailCell(stock);
        // The subscription goes into the cell's reuse disposables rather than the screen's.
        cell->reuseDisposables() += cell->lockBtn()->clicks().subscribe(
            reactive::guard(this, [this, stock](const reactive::Unit &) {
                openReport(stock);
            }));
        return cell;
    }
    auto *cell = tableView->dequeueReusableCell<AnalystSummaryCell>(kSummaryIdentifier);
    const qreal height = heightForRowAtIndexPath(tableView, indexPath);
    // The frames are placed before the content because the same cell class serves both spacer and
    // summary rows.
    cell->place(height);
    // The texts are blanked because a reused cell may still hold a summary row's texts.
    if (isSpacer(indexPath)) {
        cell->setBackgroundColor(kSpacer);
        cell->title->setText(QString());
        cell->value->setText(QString());
        return cell;
    }
    cell->setBackgroundColor(Qt::black);
    // Section 1 row 0 gives index 2, which is the Total row in the table below.
    const int titleIndex = indexPath.section == 0 ? indexPath.row : indexPath.row + 2;
    cell->title->setText(_rowTitles.value(titleIndex));
    static const research::AnalystSummaryRow rows[] = {research::AnalystSummaryRow::WinRate, research::AnalystSummaryRow::Rank,
                                               research::AnalystSummaryRow::Total, research::AnalystSummaryRow::Win,
                                               research::AnalystSummaryRow::Lose};
    // detailValue supplies the font, colour, text and ranges; the cell only applies them.
    const research::AnalystSummaryValue value = research::detailValue(rows[titleIndex], *_analystModel);
    cell->value->setFont(value.font);
    cell->value->setTextColor(value.color);
    cell->value->setText(value.text, value.ranges);
    return cell;
}

void AnalystScreen::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Only stock rows open anything, and only when the screen is inside a navigation controller.
    if (indexPath.section != 2 || indexPath.row >= _stocks.size() || !navigationController())
        return;
    const RecommendedStockRecord &stock = _stocks.at(indexPath.row);
    // The factory may return null, and then nothing is pushed.
    if (ui::ViewController *screen =
            core::baseui::ScreenFactory::shared().makeStockDetail(stock.sName, ResearchRequests::marketCode(stock.sCode)))
        navigationController()->pushViewController(screen, true);
}

void AnalystScreen::openReport(int row)
{
    // Rows out of range are ignored.
    if (row >= 0 && row < _stocks.size())
        openReport(_stocks.at(row));
}

void AnalystScreen::openReport(const RecommendedStockRecord &stock)
{
    if (!navigationController())
        return;
    // The report screen is given the stock's report id and pushed with animation.
    auto *report = new ReportDetailScreen();
    report->setQmxReportId(stock.qmxReportId);
    navigationController()->pushViewController(report, true);
}

} // namespace research

#include "AnalystScreen.moc"

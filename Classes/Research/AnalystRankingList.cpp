/*
 * Holds the analyst ranking and answers the table for it. takePage maps each page's payload into
 * shared records, reportCodes gives the stock codes to fetch quotes for, and takeQuotes stores the
 * answers under each record's key. Each analyst is one section of a single row; the cell is filled
 * from its record, the current month and the matching quote, and a tap hands the record to
 * onSelect.
 */
#include "Classes/Research/AnalystRankingList.h"

#include "Classes/Research/AnalystCell.h"
#include "Classes/Research/ResearchRequests.h"
#include "Classes/Research/ResearchTexts.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/UI/TableView.h"

namespace research {

namespace {

QString reportCode(const AnalystRecord &analyst)
{
    return analyst.latestReport.value(QStringLiteral("sCode")).toString();
}

} // namespace

void AnalystRankingList::takePage(int page, const QJsonObject &reply)
{
    // A payload that does not map gives an empty page, so page 1 still empties the list.
    const auto list = foundation::mapArray<AnalystRecord>(reply.value(QStringLiteral("payload")));
    if (page == 1)
        analysts.clear();
    for (const AnalystRecord &analyst : list.value_or(QList<AnalystRecord>()))
        analysts.append(std::make_shared<AnalystRecord>(analyst));
}

QStringList AnalystRankingList::reportCodes() const
{
    QStringList codes;
    for (const auto &analyst : analysts) {
        const QString code = reportCode(*analyst);
        // Analysts whose latest report has no code are skipped, so the list can be shorter than
        // the rows.
        if (!code.isEmpty())
            codes.append(code);
    }
    return codes;
}

void AnalystRankingList::takeQuotes(const QList<core::realtime::StockQuoteRecord> &records)
{
    quotes.clear();
    // A later record with the same Obj() key replaces the earlier one.
    for (const core::realtime::StockQuoteRecord &record : records)
        quotes.insert(record.Obj(), record);
}

int AnalystRankingList::numberOfSectionsInTableView(ui::TableView *)
{
    return int(analysts.size());
}

int AnalystRankingList::numberOfRowsInSection(ui::TableView *, int)
{
    return 1;
}

qreal AnalystRankingList::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return AnalystCell::kRowHeight;
}

ui::TableViewCell *AnalystRankingList::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<AnalystCell>(AnalystCell::kIdentifier);
    const AnalystRecord &analyst = *analysts.at(indexPath.section);
    cell->configureCell(analyst, month);
    cell->setCrown(research::crownImageName(indexPath.section, month));
    // The report code is turned into a market code so it can match the keys takeQuotes stored;
    // with no quote, analystRowPrice gets null.
    const auto quote = quotes.constFind(ResearchRequests::marketCode(reportCode(analyst)));
    cell->dqjPrice()->setText(research::analystRowPrice(quote == quotes.cend() ? nullptr : &*quote));
    return cell;
}

void AnalystRankingList::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The section check comes after deselecting, so a stale tap still clears the highlight.
    if (indexPath.section >= analysts.size() || !onSelect)
        return;
    onSelect(analysts.at(indexPath.section));
}

} // namespace research

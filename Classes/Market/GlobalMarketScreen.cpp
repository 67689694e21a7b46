/*
 * Shows the global market page in five fixed sections, each a list of securities under one of the
 * keys in kSections. loadDataSource fetches the section lists for the HQ market and stores them
 * per section. bindSubscribers subscribes to each key's quote signal and merges every quote into
 * _codeStockMap by code. Cells are filled only when displayed: a section's security is joined with
 * its quote by code, and each row also gets an icon and a per-section decimal count. Rows show no
 * selection.
 */
#include "Classes/Market/GlobalMarketScreen.h"

#include "Classes/Market/MarketQuoteCell.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Reactive/Guard.h"

#include <QJsonObject>

namespace market {

namespace {

const QString kGlobalMarket = QStringLiteral("HQ");

struct GlobalSection {
    const char *title;
    const char *key;
};
const GlobalSection kSections[] = {
    {"常用", "MAIN"}, {"全球股指", "QQ"}, {"大宗商品", "DZSP"}, {"人民币", "RMB"}, {"外汇市场", "WHSC"},
};
// Must equal the number of kSections entries, because _lists is sized by it and the load loop
// indexes kSections with it.
constexpr int kSectionCount = 5;
constexpr int kMainSection = 0;
constexpr int kRmbSection = 3;

const QList<QStringList> &icons()
{
    static const QList<QStringList> table = {
        {"us.png", "hk.png", "us.png", "us.png", "us.png", "us-rmb.png"},
        {"us.png", "us.png", "us.png", "uk.png", "france.png", "hk.png", "japan.png", "korea.png", "india.png"},
        {"Au.png", "oil.png", "Cu.png", "AI.png", "Zn.png"},
        {"us-rmb.png", "us-larmb.png", "rmb-euro.png", "hk-rmb.png", "ao-rmb.png", "canadian-rmb.png", "rmb-japan.png",
         "rmb-pound"},
        {"us.png", "euro-us.png", "pound-us.png", "us-japan.png", "us-hk.png", "us-canadian.png", "ao-us.png"},
    };
    return table;
}

} // namespace

GlobalMarketScreen::GlobalMarketScreen(QObject *parent)
    : MarketPageScreen(parent)
    , _lists(kSectionCount)
{
    QStringList titles;
    for (const GlobalSection &section : kSections)
        titles.append(QString::fromUtf8(section.title));
    setSectionTitles(titles);
}

const QList<MarketSecurityRecord> &GlobalMarketScreen::sectionList(int section) const
{
    static const QList<MarketSecurityRecord> none;
    // An index outside the sections gives a shared empty list, so that section's row count is 0.
    return section >= 0 && section < _lists.size() ? _lists.at(section) : none;
}

const QStringList &GlobalMarketScreen::sectionIcons(int section)
{
    static const QStringList none;
    return section >= 0 && section < icons().size() ? icons().at(section) : none;
}

int GlobalMarketScreen::decimalsAt(int section, int row)
{
    // For example, in section 0 rows 4 and 5 take 4 decimals and its other rows take 2. Sections 3
    // and 4 take 4 decimals throughout, while sections 1 and 2 take 2.
    if (section == kMainSection)
        return row == 4 || row == 5 ? 4 : 2;
    return section >= kRmbSection ? 4 : 2;
}

void GlobalMarketScreen::bindSubscribers()
{
    for (const GlobalSection &section : kSections) {
        const auto signal = viewModel()->getHangQingSignalByKey(QLatin1String(section.key));
        // A key with no signal is skipped, leaving that section's rows without quotes.
        if (!signal)
            continue;
        listDisposables().add(signal->subscribe(reactive::guard(this, [this](const QList<core::realtime::StockQuoteRecord> &records) {
            for (const core::realtime::StockQuoteRecord &record : records)
                _codeStockMap.insert(record.Obj(), record);
            tableView()->reloadData();
        })));
    }
}

void GlobalMarketScreen::loadDataSource()
{
    endRefresh();
    // No tiles: the base's index request is not made.
    requestMarketLists(kGlobalMarket, reactive::guard(this, [this](const QVariantMap &lists) {
        for (int i = 0; i < kSectionCount; ++i) {
            const auto list = lists.constFind(QLatin1String(kSections[i].key));
            // A section whose key is missing from the reply keeps the list it already had.
            if (list == lists.cend())
                continue;
            QList<MarketSecurityRecord> models;
            for (const QVariant &element : list->toList()) {
                // Elements that do not map to a MarketSecurityRecord are dropped, so the stored
                // list may be shorter than the reply's.
                if (auto model = foundation::mapModel<MarketSecurityRecord>(QJsonObject::fromVariantMap(element.toMap())))
                    models.append(*model);
            }
            _lists[i] = models;
        }
        tableView()->reloadData();
    }));
}

int GlobalMarketScreen::numberOfRowsInSection(ui::TableView *, int section)
{
    return int(sectionList(section).size());
}

ui::TableViewCell *GlobalMarketScreen::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = MarketPageScreen::cellForRowAtIndexPath(tableView, indexPath);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    return cell;
}

void GlobalMarketScreen::willDisplayCell(ui::TableView *, ui::TableViewCell *tableCell, const ui::IndexPath &indexPath)
{
    auto *cell = qobject_cast<MarketQuoteCell *>(tableCell);
    const QList<MarketSecurityRecord> &list = sectionList(indexPath.section);
    if (!cell || indexPath.row >= list.size())
        return;
    // Rows past the icon table show none.
    cell->setIconImageName(sectionIcons(indexPath.section).value(indexPath.row));
    const MarketSecurityRecord &element = list.at(indexPath.row);
    cell->setName(element.name);
    // Until a quote for the code has arrived, only the icon and the name are set.
    const auto record = _codeStockMap.constFind(element.obj);
    if (record != _codeStockMap.cend())
        cell->configureCellWithStockModel(*record, decimalsAt(indexPath.section, indexPath.row));
}

void GlobalMarketScreen::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
}

} // namespace market

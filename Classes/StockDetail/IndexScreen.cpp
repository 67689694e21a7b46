#include "Classes/StockDetail/IndexScreen.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/StockDetail/QuoteHeaderView.h"
#include "Classes/StockDetail/QuoteSection.h"
#include "Classes/StockDetail/StockTitleView.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"

namespace stockdetail {

namespace {

const QColor kContainerColor{0, 0, 0};

} // namespace

IndexScreen::IndexScreen(QObject *parent)
    : QuoteScreen(parent)
{
}

IndexScreen::~IndexScreen()
{
    if (QuoteSection *quote = quoteSection())
        quote->stopQuote();
    _disposables.dispose();
    endQuoteSection();
}

void IndexScreen::viewDidLoad()
{
    QuoteScreen::viewDidLoad();
    setBackNavigationItem();
    setupTitleView();
    addHeadView();

    _disposables += chartContainerView()->showCursorValue().subscribe(
        reactive::guard(this, [this](bool showCursor) {
            tableView()->setScrollEnabled(!showCursor);
        }));
    _disposables += headView()->moreSignal().subscribe(reactive::guard(this, [this](const auto &) {
        quoteSection()->showMoreView(navigationController());
    }));
}

void IndexScreen::setupTitleView()
{
    // The stock title's look, without its price line.
    const qreal width = ui::Screen::width() - 2 * StockTitleView::kSideInset;
    auto *title = new ui::View();
    title->setFrame(StockTitleView::kSideInset, 0, width, StockTitleView::kHeight);

    _nameLabel = new ui::Label(title);
    _nameLabel->setFrame(0, 0, width, StockTitleView::kRowHeight);
    _nameLabel->setFont(core::baseui::adaptiveFont(StockTitleView::kNameFontSize));
    _nameLabel->setTextColor(StockTitleView::kNameColor);
    _nameLabel->setTextAlignment(Qt::AlignCenter);
    _nameLabel->setText(sName());

    _codeLabel = new ui::Label(title);
    _codeLabel->setFrame(0, StockTitleView::kRowHeight, width, StockTitleView::kRowHeight);
    _codeLabel->setFont(core::baseui::adaptiveFont(StockTitleView::kLineFontSize));
    _codeLabel->setTextColor(StockTitleView::kCodeColor);
    _codeLabel->setTextAlignment(Qt::AlignCenter);
    _codeLabel->setText(StockTitleView::codeWithoutMarket(sCode()));

    navigationItem()->setTitleView(title);
}

void IndexScreen::addHeadView()
{
    // No owning stock screen: header and charts read as A-share whatever the index.
    ui::View *container = makeQuoteSection(nullptr, kContainerColor, false);
    chartContainerView()->setIsIndex(true);
    tableView()->setTableHeaderView(container);
}

void IndexScreen::viewWillLayoutSubviews()
{
    QuoteScreen::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

void IndexScreen::viewDidAppear(bool animated)
{
    QuoteScreen::viewDidAppear(animated);
    // Header and panel only: the title keeps the opener's name.
    if (!isQuoteBound())
        quoteSection()->bindQuote({});
    loadDataSource();
}

void IndexScreen::loadDataSource()
{
    QuoteSection *quote = quoteSection();
    if (!quote)
        return;
    endRefresh();
    // With the name, so that an index chart's capital request carries it.
    quote->load(sCode(), sName());
}

void IndexScreen::viewWillDisappear(bool animated)
{
    QuoteScreen::viewWillDisappear(animated);
    QuoteSection *quote = quoteSection();
    if (!quote)
        return;
    // Unlike a covered stock screen, the index screen ends its charts: back on view it
    // binds and loads everything again.
    quote->stopQuote();
    quote->chartContainerView()->endRefreshData();
}

} // namespace stockdetail

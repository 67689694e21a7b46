/*
 * Holds the screen's quote section. A second makeQuoteSection destroys the first, and destruction
 * ends it.
 */
#include "Classes/StockDetail/QuoteScreen.h"

namespace stockdetail {

QuoteScreen::QuoteScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
}

QuoteScreen::~QuoteScreen()
{
    endQuoteSection();
}

ui::View *QuoteScreen::makeQuoteSection(ui::ViewController *marketHost, const QColor &background, bool headOnTop)
{
    // The section reads _sCode through this lambda at each quote, so a later setSCode applies.
    _quote = std::make_unique<QuoteSection>(*this, marketHost, [this] { return _sCode; });
    return _quote->build(background, headOnTop);
}

void QuoteScreen::endQuoteSection()
{
    _quote.reset();
}

} // namespace stockdetail

#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/StockDetail/QuoteSection.h"

#include <QString>

#include <memory>

namespace stockdetail {

// What the stock screens and the index screen share: the code and the name the opener
// sets, and the quote section at the top (header, charts, panel and the live quote),
// made when the view loads. Each screen decides when its section binds, loads and
// stops (see QuoteSection).
class QuoteScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    explicit QuoteScreen(QObject *parent = nullptr);
    ~QuoteScreen() override;

    // The market-prefixed code ("SH600000", "HKHSI", a sector code beginning with "B$").
    [[nodiscard]] QString sCode() const { return _sCode; }
    void setSCode(const QString &code) { _sCode = code; }
    [[nodiscard]] QString sName() const { return _sName; }
    void setSName(const QString &name) { _sName = name; }

    // Null until the view loads.
    [[nodiscard]] QuoteHeaderView *headView() const { return _quote ? _quote->headView() : nullptr; }
    [[nodiscard]] quotecharts::ChartContainerView *chartContainerView() const
    {
        return _quote ? _quote->chartContainerView() : nullptr;
    }
    // Null until the view loads (and again after the panel was closed for good).
    [[nodiscard]] QuotePanelView *moreView() const { return _quote ? _quote->moreView() : nullptr; }
    [[nodiscard]] bool isQuoteBound() const { return _quote && _quote->isQuoteBound(); }

protected:
    // Makes the section, built over `background`; `marketHost` and `headOnTop` as
    // QuoteSection's. Returns its container, for the table's header.
    ui::View *makeQuoteSection(ui::ViewController *marketHost, const QColor &background, bool headOnTop);
    // None before the view loads.
    [[nodiscard]] QuoteSection *quoteSection() const { return _quote.get(); }
    // Ends the section (its quote, its charts, its panel) at the point of the screen's
    // own destruction where that belongs.
    void endQuoteSection();

private:
    QString _sCode;
    QString _sName;
    std::unique_ptr<QuoteSection> _quote;
};

} // namespace stockdetail

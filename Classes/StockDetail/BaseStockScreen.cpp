/*
 * Manages the margin popup. The member overload passes its own popup pointer, view, name and code
 * to the static helper. The helper creates the popup once per pointer and reuses it on each later
 * call.
 */
#include "Classes/StockDetail/BaseStockScreen.h"

#include "Platform/UI/View.h"

namespace stockdetail {

namespace {

constexpr qreal kPopupSideInset = 10;
constexpr qreal kPopupHeightInset = 10;

} // namespace

BaseStockScreen::BaseStockScreen(QObject *parent)
    : QuoteScreen(parent)
{
}

BaseStockScreen::~BaseStockScreen() = default;

void BaseStockScreen::showMarginDetailView()
{
    showMarginDetailView(_marginDetailView, view(), sName(), sCode());
}

void BaseStockScreen::showMarginDetailView(QPointer<quotecharts::MarginPopupView> &popup, ui::View *host,
                                              const QString &sName, const QString &sCode)
{
    // Without a host, nothing is created or shown.
    if (!host)
        return;
    if (!popup) {
        const qreal width = host->frame().width();
        const qreal height = host->frame().height();
        // For example, a 375 × 667 host gives x 10, y (667 − 375) / 2 = 146, width 355 and height
        // 365.
        const QRectF frame(kPopupSideInset, (height - width) / 2, width - 2 * kPopupSideInset,
                           width - kPopupHeightInset);
        popup = new quotecharts::MarginPopupView(frame, host);
    }
    // The popup is reset before receiving the new name and code, re-added on top of the host,
    // shown, and only then asked to refresh its data.
    popup->resetView();
    popup->sName = sName;
    popup->sCode = sCode;
    host->addSubview(popup);
    popup->show();
    popup->refreshView();
}

} // namespace stockdetail

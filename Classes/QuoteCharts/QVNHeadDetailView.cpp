/*
 * Builds the read-out bar on its base line view, passing nullptr as the view controller.
 */
#include "Classes/QuoteCharts/QVNHeadDetailView.h"

QVNHeadDetailView::QVNHeadDetailView(const QRectF &frame, QWidget *parent)
    : QVNBaseLineView(frame, nullptr, parent)
{
}

/*
 * Keeps what the container hands the chart. A refresh stores the code and period and counts one;
 * the named overload stores the name first. Ends are counted.
 */
#include "Classes/QuoteCharts/QVNKLineView.h"

QVNKLineView::QVNKLineView(const QRectF &frame, ui::ViewController *parentVC, QWidget *parent)
    : QVNBaseLineView(frame, parentVC, parent)
{
}

void QVNKLineView::refreshDataWithCode(const QString &code, int klineType)
{
    _sCode = code;
    _currentKLineType = klineType;
    ++_refreshCount;
}

void QVNKLineView::refreshDataWithCode(const QString &code, int klineType, const QString &name)
{
    _sName = name;
    refreshDataWithCode(code, klineType);
}

void QVNKLineView::endRefreshData()
{
    ++_endCount;
}

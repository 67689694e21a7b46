/*
 * Keeps a normalized stock code and shows a white page.
 */
#include "Classes/Research/QVNStockJudgmentVC.h"

namespace {
constexpr int kCodeDigits = 6;
} // namespace

QVNStockJudgmentVC::QVNStockJudgmentVC(QObject *parent)
    : QVNBaseVC(parent)
{
}

void QVNStockJudgmentVC::setCode(const QString &code)
{
    // For example, "SH600000" becomes "600000"; shorter codes stay as given.
    _code = code.size() > kCodeDigits ? code.right(kCodeDigits) : code;
}

void QVNStockJudgmentVC::viewDidLoad()
{
    QVNBaseVC::viewDidLoad();
    setBackNavigationItem();
    view()->setBackgroundColor(Qt::white);
}

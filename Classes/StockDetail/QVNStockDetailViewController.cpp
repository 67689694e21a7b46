/*
 * Constructs the stock screen; its name and code stay empty until set.
 */
#include "Classes/StockDetail/QVNStockDetailViewController.h"

QVNStockDetailViewController::QVNStockDetailViewController(QObject *parent)
    : ui::ViewController(parent)
{
}

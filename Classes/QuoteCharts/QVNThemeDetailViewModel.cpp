#include "Classes/QuoteCharts/QVNThemeDetailViewModel.h"

// Returns the one model, a function-local static built on first call.
QVNThemeDetailViewModel &QVNThemeDetailViewModel::shareViewModel()
{
    static QVNThemeDetailViewModel model;
    return model;
}

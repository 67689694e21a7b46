#include "Classes/Themes/ThemeEditCell.h"

#include "Classes/Themes/FollowedThemeCell.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

QVNThemeEditCell::QVNThemeEditCell(const QString &reuseIdentifier, QWidget *parent)
    : QVNPortifolioEditCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setSelectTapFlipsButton(false);
}

void QVNThemeEditCell::configureCell(const QVNPortifolioThemeModel &entry)
{
    const QVNTopicModel theme = entry.theme.value_or(QVNTopicModel());
    configureRow(theme.name, QVNThemeCell::displayCode(theme.eCode), entry.selected);
}

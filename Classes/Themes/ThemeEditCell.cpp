/*
 * Fills the inherited watch-list edit row from a followed-theme entry: the theme's name, its code
 * as FollowedThemeCell shows it, and the entry's selected flag; the row shows no selection
 * highlight.
 */
#include "Classes/Themes/ThemeEditCell.h"

#include "Classes/Themes/FollowedThemeCell.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace themes {

ThemeEditCell::ThemeEditCell(const QString &reuseIdentifier, QWidget *parent)
    : watchlist::StockEditCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
}

void ThemeEditCell::configureCell(const core::models::FollowedThemeRecord &entry)
{
    // An entry without a theme still fills the row, from a default-constructed record.
    const core::models::ThemeRecord theme = entry.theme.value_or(core::models::ThemeRecord());
    configureRow(theme.name, FollowedThemeCell::displayCode(theme.eCode), entry.selected);
}

} // namespace themes

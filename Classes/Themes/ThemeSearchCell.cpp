/*
 * Fills the inherited search row from a ThemeRecord carried in a QVariant, showing its name, its
 * code after "B$" and its followed flag, and places the two text labels.
 */
#include "Classes/Themes/ThemeSearchCell.h"

#include "Classes/Core/Models/ThemeRecord.h"
#include "Platform/UI/Label.h"

namespace themes {

namespace {
constexpr qreal kNameTop = 11;
constexpr qreal kNameLeft = 23;
constexpr qreal kNameHeight = 17;
constexpr qreal kCodeHeight = 15;
} // namespace

ThemeSearchCell::ThemeSearchCell(const QString &reuseIdentifier, QWidget *parent)
    : watchlist::SearchResultCell(reuseIdentifier, parent)
{
}

QString ThemeSearchCell::displayCode(const QString &eCode)
{
    const qsizetype at = eCode.indexOf(QStringLiteral("B$"));
    return at < 0 ? eCode : eCode.mid(at + 2);
}

void ThemeSearchCell::configureCell(const QVariant &model)
{
    const auto theme = model.value<core::models::ThemeRecord>();
    showResult(theme.name, displayCode(theme.eCode), theme.hasAdd);
}

void ThemeSearchCell::layoutTexts(qreal w, qreal h)
{
    // The name starts 23 pt in and stops h short of the right edge; the code label spans the full
    // width, centred on the name line: 11 + (17 − 15) / 2 = 12.
    nameLabel()->setFrame(kNameLeft, kNameTop, w - h - kNameLeft, kNameHeight);
    codeLabel()->setFrame(0, kNameTop + (kNameHeight - kCodeHeight) / 2, w, kCodeHeight);
}

} // namespace themes

/*
 * Builds fonts from the application font with a pixel size, and adds bold and italic taken from a
 * face name. Every builder starts from systemFontOfSize, so size and weight are reset the same
 * way.
 */
#include "Platform/UI/Font.h"

#include <QApplication>
#include <QtMath>

namespace ui {

namespace {
void applySize(QFont &font, qreal size)
{
    // Rounds to whole pixels with a floor of 1: 0.4 gives 1, and 12.6 gives 13.
    font.setPixelSize(qMax(1, qRound(size)));
}
} // namespace

QFont Font::systemFontOfSize(qreal size)
{
    QFont font = QApplication::font();
    applySize(font, size);
    font.setBold(false);
    return font;
}

QFont Font::boldSystemFontOfSize(qreal size)
{
    QFont font = systemFontOfSize(size);
    font.setBold(true);
    return font;
}

QFont Font::fontWithName(const QString &name, qreal size)
{
    QFont font = systemFontOfSize(size);
    // Splits at the first dash: "Arial-BoldItalic" gives family Arial and face BoldItalic, which
    // is both bold and italic.
    const int dash = name.indexOf(u'-');
    const QString family = dash < 0 ? name : name.left(dash);
    const QString face = dash < 0 ? QString() : name.mid(dash + 1);
    if (!family.isEmpty())
        font.setFamilies({family, QApplication::font().family()});
    font.setBold(face.contains(QLatin1String("Bold"), Qt::CaseInsensitive));
    font.setItalic(face.contains(QLatin1String("Italic"), Qt::CaseInsensitive)
                   || face.contains(QLatin1String("Oblique"), Qt::CaseInsensitive));
    return font;
}

} // namespace ui

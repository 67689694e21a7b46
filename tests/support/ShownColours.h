#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QWidget>

namespace qmtest {

// The colours a person sees in a rectangle of a widget: the ground (the colour most of it
// shows) and how much ink is drawn on it (pixels far from the ground). Reads what the
// widget and its children paint, the browser engine's pages included.
struct ShownColours {
    QColor ground;
    int inkPixels = 0;
};

inline ShownColours shownColours(QWidget *widget, const QRect &area)
{
    const QImage image = widget->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    // Far: a third of the range away, summed over the channels.
    constexpr int kInkDistance = 3 * 255 / 3;
    ShownColours shown{QColor(ground), 0};
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const int distance = qAbs(qRed(it.key()) - qRed(ground)) + qAbs(qGreen(it.key()) - qGreen(ground))
            + qAbs(qBlue(it.key()) - qBlue(ground));
        if (distance >= kInkDistance)
            shown.inkPixels += it.value();
    }
    return shown;
}

} // namespace qmtest

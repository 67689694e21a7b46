#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

class QPainter;

namespace ui {

// An immutable picture with a size in points. Pictures named "x@2x.png" are two pixels
// per point.
class Image {
public:
    Image() = default;
    explicit Image(const QImage &image, qreal scale = 1);

    // Looks the name up in the Qt resources under ":/images/", then in each folder given
    // to addSearchPath (first added, first searched). A name without a suffix also
    // matches "<name>.png"; "<name>@2x.png" and "<name>@3x.png" are found too. Found
    // pictures are cached; a missing one gives a null image (and a warning, once).
    [[nodiscard]] static Image named(const QString &name);
    [[nodiscard]] static Image fromData(const QByteArray &data);
    static void addSearchPath(const QString &directory);

    [[nodiscard]] bool isNull() const { return _image.isNull(); }
    [[nodiscard]] QSizeF size() const;
    [[nodiscard]] qreal scale() const { return _scale; }
    [[nodiscard]] const QImage &toImage() const { return _image; }
    // The name the picture was found under, or empty.
    [[nodiscard]] QString name() const { return _name; }

    void draw(QPainter &painter, const QRectF &target) const;

    bool operator==(const Image &other) const
    {
        return _image.cacheKey() == other._image.cacheKey() && _scale == other._scale;
    }

private:
    QImage _image;
    qreal _scale = 1;
    QString _name;
};

} // namespace ui

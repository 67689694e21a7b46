#include "Platform/UI/Image.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QStringList>
#include <QTransform>

namespace ui {

namespace {

constexpr auto kResourcePrefix = ":/images/";

QStringList &searchPaths()
{
    static QStringList paths;
    return paths;
}

QHash<QString, Image> &cache()
{
    static QHash<QString, Image> images;
    return images;
}

struct Candidate {
    QString fileName;
    qreal scale;
};

QList<Candidate> candidatesFor(const QString &name)
{
    const QFileInfo info(name);
    const QString suffix = info.suffix();
    const bool hasSuffix = !suffix.isEmpty() && !suffix.contains(u'@');
    const QString base = hasSuffix ? name.left(name.size() - suffix.size() - 1) : name;
    const QString ext = hasSuffix ? suffix : QStringLiteral("png");
    QList<Candidate> list{{name, 1}};
    if (!hasSuffix)
        list.append({base + u'.' + ext, 1});
    list.append({base + QStringLiteral("@2x.") + ext, 2});
    list.append({base + QStringLiteral("@3x.") + ext, 3});
    // The app's drawings are all rendered as PNG: a photo name finds the drawing too.
    if (ext.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0) {
        list.append({base + QStringLiteral(".png"), 1});
        list.append({base + QStringLiteral("@2x.png"), 2});
    }
    return list;
}

// Reads a picture in the format its suffix names. Left to guess, Qt's reader loads every
// image plugin from disk to ask whether it reads the file before its own PNG reader
// answers; a picture whose content is not what its suffix says is still read by content.
QImage readPicture(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull())
        image = QImage(path);
    return image;
}

} // namespace

Image::Image(const QImage &image, qreal scale)
    : _image(image)
    , _scale(scale > 0 ? scale : 1)
{
}

Image Image::named(const QString &name)
{
    if (name.isEmpty())
        return {};
    if (auto it = cache().constFind(name); it != cache().constEnd())
        return *it;
    QStringList folders{QString::fromLatin1(kResourcePrefix)};
    for (const QString &path : std::as_const(searchPaths()))
        folders.append(QDir(path).path() + u'/');
    for (const QString &folder : folders) {
        for (const Candidate &candidate : candidatesFor(name)) {
            const QString path = folder + candidate.fileName;
            if (!QFileInfo::exists(path))
                continue;
            const QImage image = readPicture(path);
            if (image.isNull())
                continue;
            Image found(image, candidate.scale);
            found._name = name;
            cache().insert(name, found);
            return found;
        }
    }
    static QSet<QString> warned;
    if (!warned.contains(name)) {
        warned.insert(name);
        qWarning("ui::Image: no picture named \"%s\"", qPrintable(name));
    }
    return {};
}

Image Image::fromData(const QByteArray &data)
{
    return Image(QImage::fromData(data));
}

void Image::addSearchPath(const QString &directory)
{
    if (!searchPaths().contains(directory))
        searchPaths().append(directory);
}

QSizeF Image::size() const
{
    return QSizeF(_image.size()) / _scale;
}

void Image::draw(QPainter &painter, const QRectF &target) const
{
    if (isNull() || target.isEmpty())
        return;
    // A one-pixel picture of an opaque colour (a bar's background) stretched over whole
    // device pixels is a plain fill: the same pixels without the smooth scaling's cost.
    if (_image.width() == 1 && _image.height() == 1 && painter.opacity() == 1
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver) {
        const QRgb pixel = _image.pixel(0, 0);
        const QTransform &transform = painter.transform();
        const QRectF device = target.translated(transform.dx(), transform.dy());
        const bool wholePixels = device == QRectF(device.toRect());
        if (qAlpha(pixel) == 255 && transform.type() <= QTransform::TxTranslate && wholePixels) {
            painter.fillRect(target, QColor::fromRgb(pixel));
            return;
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, _image);
    painter.restore();
}

} // namespace ui

#include "Platform/UI/ImageView.h"

#include "Platform/UI/Style.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

namespace ui {

namespace {

constexpr int kMsPerSecond = 1000;
constexpr auto kCacheSubfolder = "images";

QString &cacheDirectory()
{
    static QString directory;
    return directory;
}

// One network access manager with a disk cache, shared by every image view and, like
// the app's other managers, kept until the process ends (see NetworkAccess.h).
QNetworkAccessManager *network()
{
    static QNetworkAccessManager *const kManager = [] {
        auto *manager = new QNetworkAccessManager();
        auto *cache = new QNetworkDiskCache(manager);
        QString directory = cacheDirectory();
        if (directory.isEmpty()) {
            directory = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u'/'
                + QLatin1String(kCacheSubfolder);
        }
        cache->setCacheDirectory(directory);
        manager->setCache(cache);
        return manager;
    }();
    return kManager;
}

QRectF targetRect(const QRectF &bounds, const QSizeF &imageSize, ImageView::ContentMode mode)
{
    if (imageSize.isEmpty())
        return {};
    switch (mode) {
    case ImageView::ContentMode::ScaleToFill:
        return bounds;
    case ImageView::ContentMode::ScaleAspectFit:
    case ImageView::ContentMode::ScaleAspectFill: {
        const QSizeF scaled = imageSize.scaled(bounds.size(), mode == ImageView::ContentMode::ScaleAspectFit
                                                                  ? Qt::KeepAspectRatio
                                                                  : Qt::KeepAspectRatioByExpanding);
        return {bounds.center().x() - scaled.width() / 2, bounds.center().y() - scaled.height() / 2,
                scaled.width(), scaled.height()};
    }
    case ImageView::ContentMode::Center:
        return {bounds.center().x() - imageSize.width() / 2, bounds.center().y() - imageSize.height() / 2,
                imageSize.width(), imageSize.height()};
    }
    return bounds;
}

} // namespace

ImageView::ImageView(QWidget *parent)
    : View(parent)
{
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Image &image, QWidget *parent)
    : ImageView(parent)
{
    _image = image;
    setFrame(QRectF(QPointF(), image.size()));
}

void ImageView::setImage(const Image &image)
{
    _image = image;
    _url.clear(); // an explicit image wins over a fetch in flight
    setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode)
{
    _contentMode = mode;
    setNeedsDisplay();
}

void ImageView::setAnimationImages(const QList<Image> &images)
{
    _animationImages = images;
    if (images.isEmpty())
        stopAnimating();
}

void ImageView::setAnimationDuration(qreal seconds)
{
    _animationDuration = qMax(0.0, seconds);
}

void ImageView::setAnimationRepeatCount(int count)
{
    _repeatCount = qMax(0, count);
}

void ImageView::startAnimating()
{
    if (_animationImages.isEmpty())
        return;
    if (!_timer) {
        _timer = new QTimer(this);
        connect(_timer, &QTimer::timeout, this, [this] { advanceFrame(); });
    }
    const qreal perFrame = _animationDuration > 0 ? _animationDuration * kMsPerSecond / _animationImages.size()
                                                  : style::kDefaultAnimationFrameMs;
    _frame = 0;
    _cyclesDone = 0;
    _timer->start(qMax(1, qRound(perFrame)));
    setNeedsDisplay();
}

void ImageView::stopAnimating()
{
    if (_timer)
        _timer->stop();
    setNeedsDisplay();
}

bool ImageView::isAnimating() const
{
    return _timer && _timer->isActive();
}

Image ImageView::displayedImage() const
{
    if (isAnimating() && !_animationImages.isEmpty())
        return _animationImages.at(_frame % _animationImages.size());
    return _image;
}

void ImageView::advanceFrame()
{
    ++_frame;
    if (_frame >= _animationImages.size()) {
        _frame = 0;
        ++_cyclesDone;
        if (_repeatCount > 0 && _cyclesDone >= _repeatCount) {
            stopAnimating();
            return;
        }
    }
    setNeedsDisplay();
}

void ImageView::setImageWithUrl(const QUrl &url, const Image &placeholder, const Image &failure)
{
    setImageWithUrl(url, placeholder);
    _failureImage = failure;
    if ((!url.isValid() || url.isEmpty()) && !failure.isNull()) {
        _image = failure;
        setNeedsDisplay();
    }
}

void ImageView::setImageWithUrl(const QUrl &url, const Image &placeholder)
{
    _failureImage = Image();
    _image = placeholder;
    _url = url;
    setNeedsDisplay();
    if (!url.isValid() || url.isEmpty())
        return;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply *reply = network()->get(request);
    connect(reply, &QNetworkReply::finished, reply, [weak = QPointer(this), reply, url] {
        reply->deleteLater();
        if (!weak)
            return;
        if (weak->_url != url) {
            weak->_loadResults.sendNext(false); // the view shows something else by now
            return;
        }
        const Image image =
            reply->error() == QNetworkReply::NoError ? Image::fromData(reply->readAll()) : Image();
        if (image.isNull()) {
            if (!weak->_failureImage.isNull()) {
                weak->_image = weak->_failureImage;
                weak->setNeedsDisplay();
            }
            weak->_loadResults.sendNext(false);
            return;
        }
        weak->_image = image;
        weak->setNeedsDisplay();
        weak->_loadResults.sendNext(true);
    });
}

void ImageView::setImageCacheDirectory(const QString &directory)
{
    cacheDirectory() = directory;
    if (QNetworkAccessManager *manager = network()) {
        if (auto *cache = qobject_cast<QNetworkDiskCache *>(manager->cache()))
            cache->setCacheDirectory(directory);
    }
}

QSizeF ImageView::sizeThatFits(const QSizeF &) const
{
    return displayedImage().size();
}

void ImageView::paint(QPainter &painter)
{
    const Image shown = displayedImage();
    if (shown.isNull())
        return;
    const QRectF bounds = QRectF(rect());
    painter.setClipRect(bounds);
    shown.draw(painter, targetRect(bounds, shown.size(), _contentMode));
}

} // namespace ui

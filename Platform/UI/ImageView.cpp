#include "Platform/UI/ImageView.h"

#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/OwnerOnly.h"
#include "Platform/Foundation/ReplyLimit.h"
#include "Platform/Foundation/TestHooks.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/PictureDecoder.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/Units.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <utility>

namespace ui {

namespace {

Q_LOGGING_CATEGORY(lcImage, "qm.ui.image")

constexpr auto kCacheSubfolder = "images";

// The time bound of one picture's download: one still running after this long is given
// up, however slowly the bytes come.
constexpr std::chrono::seconds kMaxPictureTime{30};

// The folders QNetworkDiskCache (format 8) makes below its directory: made here first,
// owner-only, because it makes its own with the process's default mode. Whatever it
// makes in a later format still sits inside the owner-only directory.
constexpr const char *kDiskCacheFolders[] = {"data8", "prepared"};
constexpr int kDiskCacheBuckets = 16;

QString &cacheDirectory()
{
    static QString directory;
    return directory;
}

void makeOwnerOnlyFolder(const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// `directory` and the disk cache's folders below it, readable by the user alone.
void prepareCacheDirectory(const QString &directory)
{
    makeOwnerOnlyFolder(directory);
    for (const char *folder : kDiskCacheFolders) {
        const QString path = directory + u'/' + QLatin1String(folder);
        makeOwnerOnlyFolder(path);
        for (int bucket = 0; bucket < kDiskCacheBuckets; ++bucket)
            makeOwnerOnlyFolder(path + u'/' + QString::number(bucket, kDiskCacheBuckets));
    }
}

// One network access manager with a disk cache, shared by every image view and, like
// the app's other managers, kept until the process ends (see NetworkAccess.h).
QNetworkAccessManager *network()
{
    static QNetworkAccessManager *const kManager = [] {
        auto *manager = new QNetworkAccessManager();
        auto *cache = new QNetworkDiskCache(manager);
        QString directory = cacheDirectory();
        if (directory.isEmpty())
            directory = foundation::Config::cachesPath() + u'/' + QLatin1String(kCacheSubfolder);
        prepareCacheDirectory(directory);
        cache->setCacheDirectory(directory);
        manager->setCache(cache);
        return manager;
    }();
    return kManager;
}

QString cacheKey(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

// The address as the log shows it: no user, query or fragment.
QString logged(const QString &key)
{
    return QUrl(key).toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// The downloads of every image view: one per address however many views wait for it,
// given up when none waits any more. A downloaded picture is decoded on a worker,
// kept in the shared cache and handed to the views still waiting. Main thread only.
class PictureLoader {
public:
    using Done = std::function<void(const Image &)>; // a null image: the fetch failed

    static PictureLoader &shared()
    {
        static PictureLoader *const kLoader = new PictureLoader(); // kept, like its manager
        return *kLoader;
    }

    PictureLoader()
    {
        foundation::TestHooks::registerPendingWork(foundation::TestHooks::kPendingPictures, [this] { return pending(); });
    }

    // Starts or joins the download of `url`; `done` runs later, once, unless cancelled.
    quint64 request(const QUrl &url, Done done)
    {
        const QString key = cacheKey(url);
        const quint64 ticket = ++_lastTicket;
        _tickets.insert(ticket, key);
        auto found = _fetches.find(key);
        if (found == _fetches.end()) {
            found = _fetches.insert(key, Fetch());
            QNetworkRequest request(url);
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
            QNetworkReply *reply = network()->get(request);
            foundation::ReplyLimit::apply(reply, ImageView::kMaxPictureBytes, kMaxPictureTime);
            found->reply = reply;
            QObject::connect(reply, &QNetworkReply::finished, &_context,
                             [this, key, reply] { downloaded(key, reply); });
        }
        found->waiters.insert(ticket, std::move(done));
        return ticket;
    }

    // Its `done` never runs; the download stops when nothing else waits for it. A
    // picture already being decoded is still kept in the cache.
    void cancel(quint64 ticket)
    {
        const QString key = _tickets.take(ticket);
        const auto found = _fetches.find(key);
        if (found == _fetches.end())
            return;
        found->waiters.remove(ticket);
        if (!found->waiters.isEmpty() || !found->reply)
            return;
        const QPointer<QNetworkReply> reply = found->reply;
        _fetches.erase(found); // before the abort: its finished() then finds nothing
        if (reply->isFinished()) {
            // Ended already, its finished() not yet delivered: aborting now would report
            // a second end.
            QObject::disconnect(reply, nullptr, &_context, nullptr);
            reply->deleteLater();
            return;
        }
        reply->abort();
    }

    // Pictures asked for and not yet handed over: downloading or decoding.
    [[nodiscard]] int pending() const { return int(_fetches.size()); }

    [[nodiscard]] int downloads() const
    {
        int count = 0;
        for (const Fetch &fetch : _fetches)
            count += fetch.reply ? 1 : 0;
        return count;
    }

private:
    struct Fetch {
        QPointer<QNetworkReply> reply; // null while the picture is being decoded
        QHash<quint64, Done> waiters;
    };

    void downloaded(const QString &key, QNetworkReply *reply)
    {
        reply->deleteLater();
        const auto found = _fetches.find(key);
        if (found == _fetches.end() || found->reply != reply)
            return; // given up
        found->reply = nullptr;
        if (foundation::ReplyLimit::exceeded(reply)) {
            qCWarning(lcImage, "picture %s given up: over %lld bytes or %lld s; the placeholder stays",
                      qPrintable(logged(key)), ImageView::kMaxPictureBytes, qint64(kMaxPictureTime.count()));
            deliver(key, Image());
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            // Qt's error text quotes the whole address; the code and status say enough.
            qCWarning(lcImage, "picture %s not fetched (error %d, HTTP status %d); the placeholder stays",
                      qPrintable(logged(key)), int(reply->error()),
                      reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
            deliver(key, Image());
            return;
        }
        QObject *context = &_context;
        foundation::Dispatch::background([context, key, bytes = foundation::ReplyLimit::takeBody(reply)] {
            const QImage decoded = PictureDecoder::decode(bytes);
            foundation::Dispatch::mainAsync(context, [key, decoded] { shared().decoded(key, decoded); });
        });
    }

    void decoded(const QString &key, const QImage &decoded)
    {
        if (decoded.isNull()) {
            qCWarning(lcImage, "picture %s could not be decoded or is over %lld pixels; the placeholder stays",
                      qPrintable(logged(key)), PictureDecoder::kMaxPixels);
            deliver(key, Image());
            return;
        }
        const Image image(decoded);
        ImageCache::shared().insert(key, image);
        deliver(key, image);
    }

    void deliver(const QString &key, const Image &image)
    {
        const Fetch fetch = _fetches.take(key);
        for (auto it = fetch.waiters.cbegin(); it != fetch.waiters.cend(); ++it)
            _tickets.remove(it.key());
        for (const Done &done : fetch.waiters)
            done(image);
    }

    QObject _context; // results come back through it
    QHash<QString, Fetch> _fetches;
    QHash<quint64, QString> _tickets;
    quint64 _lastTicket = 0;
};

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

ImageView::~ImageView()
{
    cancelFetch(false);
}

ImageView::ImageView(const Image &image, QWidget *parent)
    : ImageView(parent)
{
    _image = image;
    setFrame(QRectF(QPointF(), image.size()));
}

void ImageView::setImage(const Image &image)
{
    cancelFetch(true); // an explicit image wins over a fetch in flight
    _image = image;
    _url.clear();
    _showsUrl = false;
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
    _animationNames.clear();
    if (images.isEmpty())
        stopAnimating();
}

void ImageView::setAnimationImageNames(const QStringList &names)
{
    _animationImages = QList<Image>(names.size());
    _animationNames = names;
    if (names.isEmpty())
        stopAnimating();
}

QList<Image> ImageView::animationImages() const
{
    for (qsizetype i = 0; i < _animationImages.size(); ++i)
        (void)animationFrame(i);
    return _animationImages;
}

const Image &ImageView::animationFrame(qsizetype index) const
{
    Image &frame = _animationImages[index];
    if (frame.isNull() && index < _animationNames.size())
        frame = Image::named(_animationNames.at(index));
    return frame;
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
        return animationFrame(_frame % _animationImages.size());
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
    const bool valid = url.isValid() && !url.isEmpty();
    if (valid && url == _url && (_showsUrl || _ticket != 0)) {
        // Shown already, or on its way: a reload of the same row keeps it.
        if (!_showsUrl) {
            _image = placeholder;
            setNeedsDisplay();
        }
        return;
    }
    cancelFetch(true);
    _url = url;
    _showsUrl = false;
    if (valid) {
        if (const Image cached = ImageCache::shared().find(cacheKey(url)); !cached.isNull()) {
            _image = cached;
            _showsUrl = true;
            setNeedsDisplay();
            _loadResults.sendNext(true);
            return;
        }
    }
    _image = placeholder;
    setNeedsDisplay();
    if (!valid)
        return;
    _ticket = PictureLoader::shared().request(url, reactive::guard(this, [this](const Image &image) {
        fetched(image);
    }));
}

void ImageView::cancelFetch(bool report)
{
    const quint64 ticket = std::exchange(_ticket, 0);
    if (ticket == 0)
        return;
    PictureLoader::shared().cancel(ticket);
    if (report)
        _loadResults.sendNext(false);
}

void ImageView::fetched(const Image &image)
{
    _ticket = 0;
    if (image.isNull()) {
        if (!_failureImage.isNull()) {
            _image = _failureImage;
            setNeedsDisplay();
        }
        _loadResults.sendNext(false);
        return;
    }
    _image = image;
    _showsUrl = true;
    setNeedsDisplay();
    _loadResults.sendNext(true);
}

int ImageView::downloadsInFlight()
{
    return PictureLoader::shared().downloads();
}

void ImageView::setImageCacheDirectory(const QString &directory)
{
    cacheDirectory() = directory;
    prepareCacheDirectory(directory);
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

#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/View.h"

#include <QList>
#include <QStringList>
#include <QUrl>

class QTimer;

namespace ui {

// Shows an image, a looping sequence of images, or a picture fetched from the network.
// Takes no touches unless user interaction is switched on.
class ImageView : public View {
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };
    // The byte bound of one picture's download (its pixels are PictureDecoder's): the
    // app's pictures (covers, avatars, article pictures) are tens of kilobytes.
    static constexpr qint64 kMaxPictureBytes = 4LL * 1024 * 1024;

    explicit ImageView(QWidget *parent = nullptr);
    ~ImageView() override;
    // Sized to the image.
    ImageView(const Image &image, QWidget *parent);

    [[nodiscard]] Image image() const { return _image; }
    void setImage(const Image &image);
    [[nodiscard]] ContentMode contentMode() const { return _contentMode; }
    void setContentMode(ContentMode mode);

    // One cycle through the images takes `duration` seconds (0: one image per 1/30 s);
    // the cycle repeats `repeatCount` times, 0 meaning for ever.
    void setAnimationImages(const QList<Image> &images);
    // As setAnimationImages with the pictures named (Image::named): each is read when the
    // animation first shows it, so an animation that starts reads one picture, not all.
    void setAnimationImageNames(const QStringList &names);
    [[nodiscard]] QList<Image> animationImages() const;
    void setAnimationDuration(qreal seconds);
    [[nodiscard]] qreal animationDuration() const { return _animationDuration; }
    void setAnimationRepeatCount(int count);
    void startAnimating();
    void stopAnimating();
    [[nodiscard]] bool isAnimating() const;
    // The image shown right now (a frame of the animation while it runs).
    [[nodiscard]] Image displayedImage() const;

    // Shows the picture at `url`: at once when the app's decoded-picture cache
    // (ImageCache::shared()) holds it, else `placeholder` until it is fetched (answered
    // from the disk cache when the server allows it) and decoded on a worker thread. A
    // failed or undecodable fetch leaves the placeholder and is logged, as does one past
    // the bounds of a picture (bytes, pixels, time: see ImageView.cpp). A later call
    // wins over an earlier one: the earlier download is given up (views waiting for the
    // same address share one download, given up when none waits any more). The address
    // already shown, or already on its way, is kept as it is (no placeholder flash).
    void setImageWithUrl(const QUrl &url, const Image &placeholder = {});
    // The same, and `failure` in place of the placeholder when the fetch fails (or the
    // address is empty).
    void setImageWithUrl(const QUrl &url, const Image &placeholder, const Image &failure);
    [[nodiscard]] QUrl imageUrl() const { return _url; }
    // One value per picture asked for: true when it is shown (at once for a cached
    // one), false when its fetch failed or was overtaken by a later image.
    [[nodiscard]] reactive::Signal<bool> loadResults() const { return _loadResults.signal(); }
    // Where fetched pictures are cached on disk, in owner-only folders; the default is
    // "images" in the app's caches folder (under QUILLMERE_HOME when it is set).
    static void setImageCacheDirectory(const QString &directory);

    // Downloads of pictures running now for every image view (tests).
    [[nodiscard]] static int downloadsInFlight();

    [[nodiscard]] QSizeF sizeThatFits(const QSizeF &size) const override;

protected:
    void paint(QPainter &painter) override;

private:
    void advanceFrame();
    // The frame at `index`, read now when it is named and not read yet.
    [[nodiscard]] const Image &animationFrame(qsizetype index) const;
    // Gives up the picture being fetched for this view, if any (`report`: says so on
    // loadResults()).
    void cancelFetch(bool report);
    void fetched(const Image &image);

    Image _image;
    Image _failureImage;
    ContentMode _contentMode = ContentMode::ScaleToFill;
    // The frames; a named frame not shown yet is null until it is read.
    mutable QList<Image> _animationImages;
    QStringList _animationNames;
    qreal _animationDuration = 0;
    int _repeatCount = 0;
    int _frame = 0;
    int _cyclesDone = 0;
    QTimer *_timer = nullptr;
    QUrl _url;
    quint64 _ticket = 0;       // the fetch this view waits for, 0 none
    bool _showsUrl = false;    // _image is the picture of _url
    reactive::Subject<bool> _loadResults;
};

} // namespace ui

#pragma once

#include "Platform/UI/Image.h"

#include <QHash>
#include <QString>

#include <list>

namespace ui {

// Decoded pictures by address, bounded in bytes: inserting past the bound drops the
// least recently used pictures first (a look-up counts as a use). A picture larger
// than the whole bound is not kept. The image views share one (shared()); main thread only.
class ImageCache {
public:
    static constexpr qint64 kDefaultCapacityBytes = 32LL * 1024 * 1024;

    explicit ImageCache(qint64 capacityBytes = kDefaultCapacityBytes);

    static ImageCache &shared();

    // The picture kept for `key`, or a null image.
    [[nodiscard]] Image find(const QString &key);
    [[nodiscard]] bool contains(const QString &key) const { return _index.contains(key); }
    void insert(const QString &key, const Image &image);
    void remove(const QString &key);
    void clear();

    [[nodiscard]] qint64 capacity() const { return _capacity; }
    // A smaller bound drops pictures at once.
    void setCapacity(qint64 bytes);
    [[nodiscard]] qint64 totalBytes() const { return _bytes; }
    [[nodiscard]] int count() const { return int(_index.size()); }
    // What a picture counts against the bound: its pixel bytes.
    [[nodiscard]] static qint64 costOf(const Image &image);

private:
    struct Entry {
        QString key;
        Image image;
        qint64 cost = 0;
    };
    using Order = std::list<Entry>; // most recently used first

    void evictTo(qint64 bytes);

    Order _order;
    QHash<QString, Order::iterator> _index;
    qint64 _bytes = 0;
    qint64 _capacity = 0;
};

} // namespace ui

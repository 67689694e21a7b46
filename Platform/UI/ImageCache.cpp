/*
 * Keeps a byte-bounded least-recently-used cache. A std::list holds the entries most recent first,
 * and a hash maps each key to its list node; that iterator stays valid while other nodes move or
 * go. _bytes holds the sum of the entry costs.
 */
#include "Platform/UI/ImageCache.h"

namespace ui {

ImageCache::ImageCache(qint64 capacityBytes)
    : _capacity(qMax<qint64>(0, capacityBytes))
{
}

ImageCache &ImageCache::shared()
{
    // Kept until the process ends, like the image views' network manager.
    static ImageCache *const kShared = new ImageCache();
    return *kShared;
}

qint64 ImageCache::costOf(const Image &image)
{
    return image.isNull() ? 0 : qint64(image.toImage().sizeInBytes());
}

Image ImageCache::find(const QString &key)
{
    const auto found = _index.constFind(key);
    if (found == _index.constEnd())
        return {};
    const Order::iterator entry = *found;
    if (entry != _order.begin())
        _order.splice(_order.begin(), _order, entry);
    return entry->image;
}

void ImageCache::insert(const QString &key, const Image &image)
{
    // Removing first keeps _bytes from counting a replaced entry twice, so a null or oversized
    // image still drops the old one.
    remove(key);
    const qint64 cost = costOf(image);
    if (image.isNull() || cost > _capacity)
        return;
    // Makes room before the push: with capacity 100, 70 held and a cost of 40, the oldest entries
    // go until at most 60 remain.
    evictTo(_capacity - cost);
    _order.push_front(Entry{key, image, cost});
    _index.insert(key, _order.begin());
    _bytes += cost;
}

void ImageCache::remove(const QString &key)
{
    const auto found = _index.constFind(key);
    if (found == _index.constEnd())
        return;
    _bytes -= (*found)->cost;
    _order.erase(*found);
    _index.erase(found);
}

void ImageCache::clear()
{
    _order.clear();
    _index.clear();
    _bytes = 0;
}

void ImageCache::setCapacity(qint64 bytes)
{
    _capacity = qMax<qint64>(0, bytes);
    evictTo(_capacity);
}

void ImageCache::evictTo(qint64 bytes)
{
    while (_bytes > bytes && !_order.empty()) {
        const Entry &oldest = _order.back();
        _bytes -= oldest.cost;
        _index.remove(oldest.key);
        _order.pop_back();
    }
}

} // namespace ui

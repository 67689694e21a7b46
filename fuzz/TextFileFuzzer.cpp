// Any bytes as a compressed text file of the document reader: inflate (zlib or
// gzip, bounded), the GB18030 decode, and the page built from the text.
#include "fuzz/FuzzSupport.h"

#include "Classes/StockDetail/TextFileContent.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qmfuzz::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qmfuzz::bytes(data, size);
    // Small bounds keep each input quick; the reader's 32 MiB bound is the same code.
    constexpr qsizetype kMaxSize = 1024 * 1024;
    if (const std::optional<QByteArray> inflated = stockdetail::inflateTextFile(bytes, kMaxSize)) {
        if (inflated->size() > kMaxSize)
            std::abort();
        if (const std::optional<QString> text = stockdetail::decodeGB18030(*inflated))
            static_cast<void>(stockdetail::textFilePage(QStringLiteral("t"), QStringLiteral("s"), QStringLiteral("0"), *text));
    }
    // The decoder on its own sees every byte sequence, not only those that inflate.
    if (const std::optional<QString> text = stockdetail::decodeGB18030(bytes))
        static_cast<void>(stockdetail::textFilePage(*text, *text, *text, *text));
    return 0;
}

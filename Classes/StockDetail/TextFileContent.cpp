#include "Classes/StockDetail/TextFileContent.h"

#include "Platform/Foundation/Config.h"

#include <cerrno>
#include <iconv.h>
#include <zlib.h>

namespace stockdetail {

namespace {

// zlib's window bits for a 32 KiB window, plus 32: detect a zlib or gzip header.
constexpr int kWindowBitsAutoDetect = 15 + 32;
constexpr qsizetype kChunk = 64 * 1024;

const QString kPageTemplate = QStringLiteral(
    "<h1 style='color:#000;font-size:20px;font-weight:bold;' >%1</h1>"
    "<h5 style='color:#888;font-size:14px;font-weight:bold;'>来源:%2 %3</h5>"
    "<span style='color:#000;font-size:18px;' >%4</span>");

} // namespace

std::optional<QByteArray> inflateTextFile(const QByteArray &compressed, qsizetype maxSize)
{
    if (compressed.isEmpty())
        return std::nullopt;
    z_stream stream{};
    if (inflateInit2(&stream, kWindowBitsAutoDetect) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());

    QByteArray out;
    int status = Z_OK;
    while (status == Z_OK) {
        if (out.size() >= maxSize) {
            inflateEnd(&stream);
            return std::nullopt;
        }
        const qsizetype before = out.size();
        out.resize(before + qMin(kChunk, maxSize - before));
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + before);
        stream.avail_out = uInt(out.size() - before);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(out.size() - qsizetype(stream.avail_out));
        // No progress with input left means the stream is cut short.
        if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0))
            break;
    }
    const bool complete = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!complete)
        return std::nullopt;
    return out;
}

std::optional<QString> decodeGB18030(const QByteArray &bytes)
{
    iconv_t converter = iconv_open("UTF-8", "GB18030");
    if (converter == iconv_t(-1))
        return std::nullopt;
    QByteArray out;
    // Four UTF-8 bytes at most per GB18030 character of at least one byte.
    out.resize(bytes.size() * 4 + 4);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    const size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (result == size_t(-1) || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

QString textFileHostFragment()
{
    return foundation::Config::setting("QUILLMERE_TEXT_FILE_FRAGMENT", QStringLiteral("/txt/news/"));
}

bool isTextFileAddress(const QString &address)
{
    const QString fragment = textFileHostFragment();
    return !fragment.isEmpty() && address.contains(fragment);
}

QString textFilePage(const QString &title, const QString &source, const QString &time, const QString &text)
{
    return kPageTemplate.arg(title.toHtmlEscaped(), source.toHtmlEscaped(), time.toHtmlEscaped(),
                             text.toHtmlEscaped());
}

} // namespace stockdetail

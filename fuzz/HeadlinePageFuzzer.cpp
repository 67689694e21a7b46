// Any bytes as a headline of the feed's reply: its mapping to the headline record,
// then the article page the app builds on the device from its fields (time, picture
// address, title, source, author, and the body with the related stocks marked).
#include "fuzz/FuzzSupport.h"

#include "Classes/Headlines/ArticlePageText.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Platform/Foundation/ModelMapper.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qmfuzz::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qmfuzz::bytes(data, size);
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return 0;
    const std::optional<headlines::HeadlineRecord> headline =
        foundation::mapModel<headlines::HeadlineRecord>(document.object());
    if (!headline)
        return 0;
    const QString time = headlines::ArticlePageText::timeText(headline->publishedAt);
    const QString page = headlines::ArticlePageText::pageText(*headline, QStringLiteral("http://127.0.0.1:9/img"), time);
    // Every field is in the page once, escaped (at most six characters for one), and the
    // marks are bounded: the page cannot grow past a fixed multiple of its input.
    constexpr qsizetype kMostMarkup = 2000 * 64 + 4096;
    if (page.size() > 6 * bytes.size() + kMostMarkup)
        std::abort();
    return 0;
}

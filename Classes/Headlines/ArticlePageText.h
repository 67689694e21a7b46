#pragma once

#include "Classes/Headlines/HeadlineRecord.h"

#include <QString>
#include <QStringList>

namespace headlines {

// The article page of a headline, built on the device: picture, title, source line and
// body with the related stocks marked. Pure functions but timeText, which goes through
// the shared date formatter.
class ArticlePageText {
public:
    ArticlePageText() = delete;

    // "yyyy-MM-dd HH:mm" in Beijing time of a UTC "publishedAt"
    // ("yyyy-MM-dd'T'HH:mm:ss.sss'Z'"), the time its card shows; empty when it does not
    // parse. Leaves the shared formatter with that format and the device's zone.
    [[nodiscard]] static QString timeText(const QString &publishedAt);

    // For each stock, in order, its name and then its six-digit code (the market-prefixed
    // code without its first two characters).
    [[nodiscard]] static QStringList highlightWords(const QList<RelatedStockRecord> &stocks);

    // `html` with every occurrence of each word, in list order, marked as the core's
    // highlighting marks it, but only in the text: never inside a tag (an attribute, a
    // picture address), a comment, or a script or style element. Words are matched
    // HTML-escaped; empty words are skipped. Only the first 64 words are looked for and
    // at most 2,000 marks made (the bounds of a page built from a reply's fields).
    [[nodiscard]] static QString highlightedInText(const QStringList &words, const QString &html);

    // The whole page. The picture address is `imageBase` + "/" + imgKey, escaped for its
    // quoted attribute; title, source, time and author are HTML-escaped text; the body
    // stays HTML, marked in its text. A missing field leaves its slot empty.
    [[nodiscard]] static QString pageText(const HeadlineRecord &headline, const QString &imageBase,
                                          const QString &timeText);
};

} // namespace headlines

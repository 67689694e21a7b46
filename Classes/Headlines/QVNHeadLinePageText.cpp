/*
 * Builds the HTML of a headline's article page and the text of its published time. pageText
 * escapes each field into a fixed page template. Its body is the headline content with each
 * related stock's name and code wrapped in QVNBaseWebViewController's highlight mark. Highlighting
 * first splits the HTML into text and markup pieces. Then, for each word, it splits text pieces
 * around the hits and places the mark as markup around each hit, so a marked word is never matched
 * again and tags, comments, scripts and styles are never touched.
 */
#include "Classes/Headlines/QVNHeadLinePageText.h"

#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Core/BaseUI/QVNBaseWebViewController.h"

#include <QStringView>
#include <QTimeZone>

#include <utility>
#include <vector>

namespace {

// The placeholders, in order, are the picture address, title, source, time, author and body; all
// but the body arrive escaped.
const QString kPageFormat = QStringLiteral(
    "<body style='margin:0;'><div style='margin:0;padding:0;'><img src='%1' style='width:100%' /></div>"
    "<div style='padding:5px 10px;'><h1 style='color:#000;font-size:25px;'>%2</h1>"
    "<h5 style='color:#9e9e9e;font-size:12px;'>%3   %4   %5</h5>"
    "<span style='color:#000;font-size:24px;'>%6</span></div></body>");

// One run of a page: text, or markup that highlighting never enters.
struct Piece {
    bool text = false;
    QString value;
};

bool startsWithCi(QStringView html, qsizetype at, QLatin1StringView what)
{
    return html.mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// Where the tag that opens at `at` ends (one past its ">"), quoted attribute values
// included; the text's end when it does not close.
qsizetype tagEnd(QStringView html, qsizetype at)
{
    QChar quote;
    QChar previous;
    // Scanning starts after the "<". previous holds the last non-space character, so a quote opens
    // a value only after "=", spaces allowed. A ">" inside a quoted value does not end the tag: in
    // <a title="x>y">, the tag ends after the last ">".
    for (qsizetype i = at + 1; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if ((c == u'"' || c == u'\'') && previous == u'=') {
            quote = c;
            continue;
        }
        if (c == u'>')
            return i + 1;
        if (!c.isSpace())
            previous = c;
    }
    return html.size();
}

// The raw-text element (script or style) that a start tag at `at` opens, if any.
QLatin1StringView rawTextElement(QStringView html, qsizetype at)
{
    for (const QLatin1StringView name : {QLatin1StringView("script"), QLatin1StringView("style")}) {
        // The name must be followed by a space, ">", "/" or the end of the text, so a tag such as
        // "<scripts>" does not open raw text.
        if (!startsWithCi(html, at + 1, name))
            continue;
        const qsizetype after = at + 1 + name.size();
        if (after >= html.size())
            return name;
        const QChar c = html.at(after);
        if (c.isSpace() || c == u'>' || c == u'/')
            return name;
    }
    return {};
}

// The page split into text and markup: tags, comments, and the contents of script and
// style elements are markup. A "<" that opens no tag is text, as browsers read it.
std::vector<Piece> split(const QString &html)
{
    std::vector<Piece> pieces;
    const QStringView view(html);
    qsizetype textStart = 0;
    qsizetype i = 0;
    const auto flushText = [&](qsizetype end) {
        if (end > textStart)
            pieces.push_back({true, html.mid(textStart, end - textStart)});
    };
    while (i < view.size()) {
        const qsizetype lt = view.indexOf(u'<', i);
        // When no "<" is left, or the only one is the last character, the rest is text and is
        // flushed after the loop.
        if (lt < 0 || lt + 1 >= view.size())
            break;
        const QChar next = view.at(lt + 1);
        qsizetype end = -1;
        if (startsWithCi(view, lt, QLatin1StringView("<!--"))) {
            const qsizetype close = view.indexOf(QLatin1StringView("-->"), lt + 4);
            // An unclosed comment runs to the end of the text.
            end = close < 0 ? view.size() : close + 3;
        } else if (next.isLetter() || next == u'/' || next == u'!' || next == u'?') {
            end = tagEnd(view, lt);
            const QLatin1StringView raw = next.isLetter() ? rawTextElement(view, lt) : QLatin1StringView();
            if (!raw.isEmpty()) {
                const QString closing = QStringLiteral("</") + raw;
                // The element runs to its closing tag, searched case-insensitively after the start
                // tag; if unclosed, it runs to the end, so its contents stay markup.
                const qsizetype close = view.indexOf(closing, end, Qt::CaseInsensitive);
                end = close < 0 ? view.size() : tagEnd(view, close);
            }
        } else {
            // In "a < b", a "<" followed by a space stays text and scanning continues past it.
            i = lt + 1;
            continue;
        }
        flushText(lt);
        pieces.push_back({false, html.mid(lt, end - lt)});
        textStart = end;
        i = end;
    }
    flushText(view.size());
    return pieces;
}

// The core's highlight mark as the markup before and after a word, so that later words
// still find a marked word as text.
const std::pair<QString, QString> &markAround()
{
    // Computed once: highlighting a one-character probe and cutting the result around the probe
    // gives the opening and closing markup.
    static const std::pair<QString, QString> mark = [] {
        const QString probe(QChar(0x1));
        const QString marked = QVNBaseWebViewController::highlighted({probe}, probe);
        const qsizetype at = marked.indexOf(probe);
        return std::pair<QString, QString>(marked.left(at), marked.mid(at + 1));
    }();
    return mark;
}

} // namespace

QString QVNHeadLinePageText::timeText(const QString &publishedAt)
{
    DateFormatter &formatter = DateFormatter::sharedDateFormatter();
    // The shared formatter parses in UTC, then is left with the output format and the local zone;
    // a time that does not parse gives an empty string.
    formatter.setTimeZone(QTimeZone::utc());
    formatter.setDateFormat(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.sss'Z'"));
    const std::optional<QDateTime> date = formatter.dateFromString(publishedAt);
    formatter.setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    formatter.setTimeZone(QTimeZone::systemTimeZone());
    return date ? formatter.stringFromDate(*date) : QString();
}

QStringList QVNHeadLinePageText::highlightWords(const QList<QVNStockModel> &stocks)
{
    QStringList words;
    for (const QVNStockModel &stock : stocks) {
        words.append(stock.name);
        // The code without its first two characters: SH600000 gives 600000.
        words.append(stock.eCode.mid(2));
    }
    return words;
}

QString QVNHeadLinePageText::highlightedInText(const QStringList &words, const QString &html)
{
    std::vector<Piece> pieces = split(html);
    for (const QString &word : words) {
        // Empty words are skipped, since an empty search would match at every position.
        if (word.isEmpty())
            continue;
        // Text pieces hold the HTML as written, so the word is matched in escaped form; for
        // example, "A&B" is searched for as "A&amp;B".
        const QString escaped = word.toHtmlEscaped();
        const auto &[open, close] = markAround();
        std::vector<Piece> next;
        next.reserve(pieces.size());
        for (Piece &piece : pieces) {
            // Markup pieces, including marks placed for earlier words, pass through unchanged, as
            // do text pieces without the word.
            if (!piece.text || !piece.value.contains(escaped)) {
                next.push_back(std::move(piece));
                continue;
            }
            const QStringView value(piece.value);
            qsizetype from = 0;
            // Hits do not overlap, because the search resumes after each one; "ab" in "xabyab"
            // gives "x", mark, "ab", mark, "y", mark, "ab", mark.
            for (qsizetype hit = value.indexOf(escaped); hit >= 0; hit = value.indexOf(escaped, from)) {
                if (hit > from)
                    next.push_back({true, value.mid(from, hit - from).toString()});
                next.push_back({false, open});
                next.push_back({true, escaped});
                next.push_back({false, close});
                from = hit + escaped.size();
            }
            if (from < value.size())
                next.push_back({true, value.mid(from).toString()});
        }
        pieces = std::move(next);
    }
    QString result;
    // The final length is summed first so that the join allocates once.
    qsizetype size = 0;
    for (const Piece &piece : pieces)
        size += piece.value.size();
    result.reserve(size);
    for (const Piece &piece : pieces)
        result += piece.value;
    return result;
}

QString QVNHeadLinePageText::pageText(const QVNHeadLineNewsModel &headline, const QString &imageBase,
                                      const QString &timeText)
{
    // The picture address is HTML-escaped, and its single quotes also become &#39; because it sits
    // inside a single-quoted src attribute.
    const QString picture = (imageBase + QLatin1Char('/') + headline.imgKey).toHtmlEscaped().replace(
        QLatin1Char('\''), QStringLiteral("&#39;"));
    // The body goes in as HTML, not escaped, with the stock words marked.
    const QString body = highlightedInText(highlightWords(headline.stocks), headline.content);
    // One pass over the format: a "%1" inside a field stays as it is.
    return kPageFormat.arg(picture, headline.title.toHtmlEscaped(), headline.source.toHtmlEscaped(),
                           timeText.toHtmlEscaped(), headline.author.toHtmlEscaped(), body);
}

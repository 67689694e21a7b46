#include "Classes/Headlines/ArticlePageText.h"

#include "Classes/Core/BaseUI/BaseWebScreen.h"
#include "Classes/Headlines/CardText.h"

#include <QStringView>

#include <utility>
#include <vector>

namespace headlines {

namespace {

// The picture is as wide as the page, its height in its own proportions. A picture that
// fails to load (a host that refuses, a record naming none) leaves no box: with an empty
// alt text and no set width the engine draws a failed picture as an empty inline box,
// where a set width (made square in a page without a doctype) would keep a screen-high
// frame above the title. Pages run no script, so no error handler can remove it.
const QString kPageFormat = QStringLiteral(
    "<body style='margin:0;'><div style='margin:0;padding:0;'><img src='%1' alt='' style='min-width:100%;max-width:100%' /></div>"
    "<div style='padding:5px 10px;'><h1 style='color:#000;font-size:25px;'>%2</h1>"
    "<h5 style='color:#9e9e9e;font-size:12px;'>%3   %4   %5</h5>"
    "<span style='color:#000;font-size:24px;'>%6</span></div></body>");

// One run of a page: text, or markup that highlighting never enters.
struct ArticlePiece {
    bool text = false;
    QStringView value;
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
std::vector<ArticlePiece> split(QStringView html)
{
    std::vector<ArticlePiece> pieces;
    pieces.reserve(size_t(html.size() / 32));
    const QStringView view(html);
    qsizetype textStart = 0;
    qsizetype i = 0;
    const auto flushText = [&](qsizetype end) {
        if (end > textStart)
            pieces.push_back({true, view.mid(textStart, end - textStart)});
    };
    while (i < view.size()) {
        const qsizetype lt = view.indexOf(u'<', i);
        if (lt < 0 || lt + 1 >= view.size())
            break;
        const QChar next = view.at(lt + 1);
        qsizetype end = -1;
        if (startsWithCi(view, lt, QLatin1StringView("<!--"))) {
            const qsizetype close = view.indexOf(QLatin1StringView("-->"), lt + 4);
            end = close < 0 ? view.size() : close + 3;
        } else if (next.isLetter() || next == u'/' || next == u'!' || next == u'?') {
            end = tagEnd(view, lt);
            const QLatin1StringView raw = next.isLetter() ? rawTextElement(view, lt) : QLatin1StringView();
            if (!raw.isEmpty()) {
                const QString closing = QStringLiteral("</") + raw;
                const qsizetype close = view.indexOf(closing, end, Qt::CaseInsensitive);
                end = close < 0 ? view.size() : tagEnd(view, close);
            }
        } else {
            i = lt + 1;
            continue;
        }
        flushText(lt);
        pieces.push_back({false, view.mid(lt, end - lt)});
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
    static const std::pair<QString, QString> mark = [] {
        const QString probe(QChar(0x1));
        const QString marked = core::baseui::BaseWebScreen::highlighted({probe}, probe);
        const qsizetype at = marked.indexOf(probe);
        return std::pair<QString, QString>(marked.left(at), marked.mid(at + 1));
    }();
    return mark;
}

// Where `word` next stands in `text` from `from`: a scan for its first character, which
// is far quicker than a general substring search over short words.
qsizetype findWord(QStringView text, QStringView word, qsizetype from)
{
    const QChar first = word.front();
    for (qsizetype at = text.indexOf(first, from); at >= 0; at = text.indexOf(first, at + 1)) {
        if (text.sliced(at).startsWith(word))
            return at;
    }
    return -1;
}

// Bounds of the marking, whose input is a reply's fields: the words it looks for (each
// adds a level of recursion; a headline names a handful of stocks), and the marks it
// makes (each adds some forty characters; a real article has a few dozen), past which
// the rest of the body stays as it is.
constexpr qsizetype kMaxMarkedWords = 64;
constexpr int kMaxMarks = 2000;

// Appends `text` with words[k..] marked, each word in turn over what the earlier ones
// left as text. A marked word stays text, so a later word is still found inside it.
void markWords(QString &out, QStringView text, const QStringList &words, qsizetype k, int &marksLeft)
{
    if (marksLeft <= 0) {
        out += text;
        return;
    }
    for (; k < words.size(); ++k) {
        const QString &word = words.at(k);
        qsizetype hit = findWord(text, word, 0);
        if (hit < 0)
            continue;
        const auto &[open, close] = markAround();
        qsizetype from = 0;
        do {
            markWords(out, text.mid(from, hit - from), words, k + 1, marksLeft);
            out += open;
            markWords(out, word, words, k + 1, marksLeft);
            out += close;
            from = hit + word.size();
            hit = --marksLeft > 0 ? findWord(text, word, from) : -1;
        } while (hit >= 0);
        markWords(out, text.mid(from), words, k + 1, marksLeft);
        return;
    }
    out += text;
}

// Appends `html` with `words` marked in its text only.
void appendHighlighted(QString &out, const QStringList &words, QStringView html)
{
    QStringList escaped;
    for (const QString &word : words) {
        if (!word.isEmpty() && escaped.size() < kMaxMarkedWords)
            escaped.append(word.toHtmlEscaped());
    }
    int marksLeft = kMaxMarks;
    // Room for the marks as well: growing a long page in steps copies it each time.
    out.reserve(out.size() + html.size() * 4 + 256);
    for (const ArticlePiece &piece : split(html)) {
        if (piece.text)
            markWords(out, piece.value, escaped, 0, marksLeft);
        else
            out += piece.value;
    }
}

} // namespace

QString ArticlePageText::timeText(const QString &publishedAt)
{
    return card_text::timesOf(publishedAt).time;
}

QStringList ArticlePageText::highlightWords(const QList<RelatedStockRecord> &stocks)
{
    QStringList words;
    for (const RelatedStockRecord &stock : stocks) {
        words.append(stock.name);
        words.append(stock.eCode.mid(2));
    }
    return words;
}

QString ArticlePageText::highlightedInText(const QStringList &words, const QString &html)
{
    QString result;
    appendHighlighted(result, words, html);
    return result;
}

QString ArticlePageText::pageText(const HeadlineRecord &headline, const QString &imageBase,
                                      const QString &timeText)
{
    static const qsizetype bodyAt = kPageFormat.indexOf(QLatin1StringView("%6"));
    static const QString head = kPageFormat.left(bodyAt);
    static const QString tail = kPageFormat.mid(bodyAt + 2);
    const QString picture = (imageBase + QLatin1Char('/') + headline.imgKey).toHtmlEscaped().replace(
        QLatin1Char('\''), QStringLiteral("&#39;"));
    // One pass over the format: a "%1" inside a field stays as it is.
    QString page = head.arg(picture, headline.title.toHtmlEscaped(), headline.source.toHtmlEscaped(),
                            timeText.toHtmlEscaped(), headline.author.toHtmlEscaped());
    // The body goes straight into the page: a page of a long article is built in one buffer.
    appendHighlighted(page, highlightWords(headline.stocks), headline.content);
    page += tail;
    return page;
}

} // namespace headlines

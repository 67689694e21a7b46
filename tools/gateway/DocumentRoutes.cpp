/*
 * Serves generated documents over HTTP: two-page announcement and report PDFs, HTML news pages,
 * GB18030 news text compressed as gzip or zlib, and PDFs of any page size and count. A
 * DocumentState child of the gateway, found or made on first use, caches each announcement PDF by
 * request path. It also holds the delay that announcement, news-page and text replies carry.
 * Address helpers build the URLs these handlers parse, and serveDocuments() adds routes that
 * answer every report and announcement path with one fixed PDF.
 */
#include "tools/gateway/DocumentRoutes.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/HttpStatus.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/Security.h"

#include <QHash>

#include <algorithm>

#include <iconv.h>
#include <zlib.h>

namespace gateway {
namespace {

// Window bits for deflateInit2(): 15 alone writes a zlib wrapper, and adding 16 asks zlib for a
// gzip wrapper instead.
constexpr int kZlibWindowBits = 15;
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kMemLevel = 8;
// The object name stateOf() searches for, so later calls find the same state instead of making
// another.
constexpr char kStateName[] = "qm_documents";

const QString kDocsPrefix = QStringLiteral("/doc/");
const QString kSizedPrefix = QStringLiteral("/doc/sized/");
const QString kPagePrefix = QStringLiteral("/m/news/");
const QString kTextPrefix = QStringLiteral("/txt/news/");

// Per gateway: the generated PDFs (drawing one takes a few milliseconds) and the delay
// switch. A child of the gateway, so it ends with it.
class DocumentState : public QObject {
public:
    explicit DocumentState(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QString::fromLatin1(kStateName));
    }
    QHash<QString, QByteArray> pdfs;
    // Milliseconds copied into each delayed reply; setDocumentDelay() keeps it at zero or above.
    int delayMs = 0;
};

DocumentState *stateOf(Gateway &gateway)
{
    // Only direct children are searched. When none exists, a new one is created and parented to
    // the gateway, so whichever handler runs first sets it up.
    auto *state = gateway.findChild<DocumentState *>(QString::fromLatin1(kStateName), Qt::FindDirectChildrenOnly);
    return state ? state : new DocumentState(&gateway);
}

Reply delayed(Gateway &gateway, Reply reply)
{
    // The delay is read when the reply is built, so a change made by setDocumentDelay() affects
    // only later replies.
    reply.delayMs = stateOf(gateway)->delayMs;
    return reply;
}

QString kindTitle(DocumentKind kind)
{
    return kind == DocumentKind::Report ? QStringLiteral("研究报告") : QStringLiteral("公司公告");
}

// One line of text in the content stream: UCS-2 codes in hex, as the font's encoding reads them.
QByteArray textLine(int size, int x, int y, const QString &text)
{
    // Each UTF-16 unit becomes four hex digits (e.g. 'A' becomes 0041), and the whole string is
    // uppercased. The operators select font F1 at `size`, move to (x, y) and show the hex string.
    QByteArray hex;
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    return QStringLiteral("BT /F1 %1 Tf %2 %3 Td <").arg(size).arg(x).arg(y).toLatin1() + hex.toUpper() + "> Tj ET\n";
}

// Maps every code used back to its own character, so that text extraction (and a
// search) reads exactly what was written.
QByteArray toUnicodeCMap(const QString &text)
{
    // Collects each distinct UTF-16 code once, sorted, and maps each to itself.
    QList<ushort> codes;
    for (const QChar c : text) {
        if (!codes.contains(c.unicode()))
            codes.append(c.unicode());
    }
    std::sort(codes.begin(), codes.end());
    QByteArray cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /QM-UCS2 def /CMapType 2 def\n"
                      "1 begincodespacerange <0000> <FFFF> endcodespacerange\n";
    // Writes the pairs in blocks of at most 100; 230 codes give blocks of 100, 100 and 30.
    for (qsizetype i = 0; i < codes.size(); i += 100) {
        const qsizetype n = qMin<qsizetype>(100, codes.size() - i);
        cmap += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype j = i; j < i + n; ++j) {
            const QByteArray code = QByteArray::number(codes.at(j), 16).rightJustified(4, '0').toUpper();
            cmap += "<" + code + "> <" + code + ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap CMapName currentdict /CMap defineresource pop end end\n";
    return cmap;
}

// Two A4 pages; the name appears twice on the first and once on the second. Written by
// hand with a CJK font the reader supplies (Adobe-GB1, UCS-2 codes) and an exact
// ToUnicode map: Qt's own PDF writer maps some CJK glyphs back to radicals (工 to ⼯),
// which would hide the name from a search.
QByteArray makePdf(const Security &security, DocumentKind kind, int index)
{
    const QStringList firstPage{
        QStringLiteral("%1 %2 第%3号").arg(security.name, kindTitle(kind)).arg(index),
        QStringLiteral("证券代码：%1").arg(security.code),
        QStringLiteral("本公司%1董事会保证内容真实、准确、完整。").arg(security.name),
        QStringLiteral("一、经营情况：营业收入稳定增长。"),
    };
    const QStringList secondPage{
        QStringLiteral("二、风险提示：投资者请注意投资风险。"),
        QStringLiteral("特此公告。%1").arg(security.name),
    };
    QByteArray first;
    QByteArray second;
    for (int i = 0; i < firstPage.size(); ++i)
        first += textLine(i == 0 ? 22 : 14, 60, 760 - 36 * i, firstPage.at(i));
    for (int i = 0; i < secondPage.size(); ++i)
        second += textLine(14, 60, 760 - 36 * i, secondPage.at(i));

    // /Length counts only the data, not the newline placed before endstream.
    auto stream = [](const QByteArray &data) {
        return "<< /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream";
    };
    // Position in this list is the object number minus one, and the references inside are written
    // by number. The objects are: catalog 1, page tree 2, pages 3 and 5 with contents 4 and 6,
    // font 7, its CID font 8, descriptor 9 and ToUnicode map 10. Reordering the list breaks every
    // reference.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 7 0 R >> >> /Contents 4 0 R >>",
        stream(first),
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 7 0 R >> >> /Contents 6 0 R >>",
        stream(second),
        "<< /Type /Font /Subtype /Type0 /BaseFont /STSong-Light /Encoding /UniGB-UCS2-H "
        "/DescendantFonts [8 0 R] /ToUnicode 10 0 R >>",
        "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /STSong-Light "
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 2 >> /FontDescriptor 9 0 R /DW 1000 >>",
        "<< /Type /FontDescriptor /FontName /STSong-Light /Flags 6 /FontBBox [-25 -254 1000 880] "
        "/ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 880 /StemV 93 >>",
        stream(toUnicodeCMap(firstPage.join(QString()) + secondPage.join(QString()))),
    };
    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    // Records each object's byte offset before writing it, because the cross-reference table needs
    // it.
    for (int i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Each xref entry is exactly 20 bytes: a 10-digit offset, a space, a 5-digit generation, a
    // space, a type letter, a space and a newline. The first entry is the free one for object 0,
    // which is why the count is one more than the objects.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // startxref gives the byte offset of the xref keyword, so a reader can find the table from the
    // end of the file.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

// `pages` pages of `width` x `height` points (PDF user units; a page may be far
// larger than the format's own limit of 14,400, as a hostile file's can), all drawing
// one content: bands of alternating shade, each as tall as 1.5 page widths and
// numbered, so that a reader scrolling down a long page shows different pixels at
// every screen.
QByteArray sizedPdf(qreal width, qreal height, int pages, PageTree tree, qsizetype padBytes)
{
    // Caps the band count near 10,000: a band is 1.5 page widths unless the page is tall enough to
    // need more. E.g. width 600 and height 1,000,000 give bands of 900 (about 1,112 bands); height
    // 100,000,000 gives bands of 10,000.
    constexpr int kMostBands = 10000;
    const qreal band = qMax(width * 1.5, height / kMostBands);
    QByteArray content;
    int number = 0;
    // PDF coordinates rise from the bottom, so bands are laid from the page top downward; the last
    // one is cut off at 0.
    for (qreal top = height; top > 0; top -= band, ++number) {
        const qreal bottom = qMax<qreal>(0, top - band);
        // Odd-numbered and even-numbered bands get different fill colours; each band is a
        // full-width rectangle.
        content += (number % 2 ? "0.85 0.9 1 rg " : "1 0.95 0.85 rg ") + QByteArray::number(0) + ' '
            + QByteArray::number(bottom, 'f', 2) + ' ' + QByteArray::number(width, 'f', 2) + ' '
            + QByteArray::number(top - bottom, 'f', 2) + " re f\n";
        // The band's number is set at one eighth of the width in size, a twentieth of the width
        // from the left edge and a sixth of the width below the band's top.
        content += "0 0 0 rg BT /F1 " + QByteArray::number(width / 8, 'f', 3) + " Tf "
            + QByteArray::number(width / 20, 'f', 3) + ' ' + QByteArray::number(top - width / 6, 'f', 2)
            + " Td (" + QByteArray::number(number + 1) + ") Tj ET\n";
    }
    // Object numbers are list position plus one: catalog 1, page tree 2, font 3, the shared
    // content stream 4, then the pages from 5 onward.
    QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        QByteArray(),  // the page tree, once the pages' numbers are known
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    // A hostile file's page tree may list itself among its kids.
    QByteArray kids = tree == PageTree::ListsItself ? "2 0 R " : "";
    const QByteArray box = "[0 0 " + QByteArray::number(width, 'f', 2) + ' ' + QByteArray::number(height, 'f', 2) + ']';
    // Every page shares the font and the single content stream, so the file grows little with the
    // page count. Each page's object number is taken before the page is appended.
    for (int i = 0; i < pages; ++i) {
        kids += QByteArray::number(objects.size() + 1) + " 0 R ";
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox " + box
                       + " /Resources << /Font << /F1 3 0 R >> >> /Contents 4 0 R >>");
    }
    // /Count stays the number of real pages, even when the kids also list the tree itself.
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    // The padding is an extra stream of `padBytes` 'p' characters that no other object refers to.
    // It enlarges the file without changing the pages.
    if (padBytes > 0) {
        objects.append("<< /Length " + QByteArray::number(padBytes) + " >>\nstream\n" + QByteArray(padBytes, 'p')
                       + "\nendstream");
    }
    // Laid out as in makePdf(): an offset recorded per object, 20-byte xref entries, then the
    // trailer.
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

namespace {

// "/doc/sized/<width>x<height>x<pages>.pdf".
Reply serveSizedPdf(const Request &request)
{
    constexpr int kMostPages = 100000;
    // Takes the name up to its first '.' and splits it on 'x': "600x800x3.pdf" gives 600, 800 and
    // 3.
    const QStringList numbers = request.path.mid(kSizedPrefix.size()).section(u'.', 0, 0).split(u'x');
    bool ok[3] = {false, false, false};
    const qreal width = numbers.value(0).toDouble(&ok[0]);
    const qreal height = numbers.value(1).toDouble(&ok[1]);
    const int pages = numbers.value(2).toInt(&ok[2]);
    // Anything other than three numbers, a non-positive size, or more than 100,000 pages is a 404.
    if (numbers.size() != 3 || !ok[0] || !ok[1] || !ok[2] || width <= 0 || height <= 0 || pages <= 0
        || pages > kMostPages)
        return Reply::error(kNotFound, QStringLiteral("not found"));
    Reply reply;
    reply.contentType = "application/pdf";
    // The PDF is built afresh on every request, with no caching and no delay.
    reply.body = sizedPdf(width, height, pages);
    return reply;
}

QString pageHtml(const Security &security, int index)
{
    // The name is HTML-escaped once and used for the title, the heading and the paragraph.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body><h1>%1：新闻第%2篇</h1><p>%1今日公告，经营情况良好。</p></body></html>")
        .arg(security.name.toHtmlEscaped())
        .arg(index);
}

// "/doc/<gonggao|yanbao>/<code>/<n>.pdf".
Reply serveDocument(Gateway &gateway, const Request &request)
{
    // The path after "/doc/" must have three parts: kind, code and "<n>.pdf".
    const QStringList parts = request.path.mid(kDocsPrefix.size()).split(u'/');
    if (parts.size() != 3 || !parts.at(2).endsWith(QLatin1String(".pdf")))
        return Reply::error(kNotFound, QStringLiteral("not found"));
    const Security *security = gateway.market().find(parts.at(1));
    bool numbered = false;
    const int index = parts.at(2).section(u'.', 0, 0).toInt(&numbered);
    const QString kind = parts.at(0);
    // An unknown code, a non-numeric name before ".pdf", or a kind other than yanbao or gonggao
    // gives a 404.
    if (!security || !numbered || (kind != QLatin1String("yanbao") && kind != QLatin1String("gonggao")))
        return Reply::error(kNotFound, QStringLiteral("not found"));
    const DocumentKind documentKind = kind == QLatin1String("yanbao") ? DocumentKind::Report : DocumentKind::Notice;
    DocumentState *state = stateOf(gateway);
    // The cache is keyed by full path, so each kind, code and number is drawn once per gateway,
    // and later requests reuse the bytes.
    if (!state->pdfs.contains(request.path))
        state->pdfs.insert(request.path, makePdf(*security, documentKind, index));
    Reply reply;
    reply.contentType = "application/pdf";
    reply.body = state->pdfs.value(request.path);
    return delayed(gateway, reply);
}

// "/m/news/<code>/<n>".
Reply serveNewsPage(Gateway &gateway, const Request &request)
{
    const QStringList parts = request.path.mid(kPagePrefix.size()).split(u'/');
    // With the wrong number of parts the security stays null, so the 404 check below covers that
    // case. parts.value(1) then yields an empty string rather than reading past the list.
    const Security *security = parts.size() == 2 ? gateway.market().find(parts.at(0)) : nullptr;
    bool numbered = false;
    const int index = parts.value(1).toInt(&numbered);
    if (!security || !numbered)
        return Reply::error(kNotFound, QStringLiteral("not found"));
    return delayed(gateway, Reply::html(pageHtml(*security, index).toUtf8()));
}

Reply serveTextFile(Gateway &gateway, const Request &request)
{
    const QStringList parts = request.path.mid(kTextPrefix.size()).split(u'/');
    const Security *security = parts.size() == 2 ? gateway.market().find(parts.at(0)) : nullptr;
    if (!security)
        return Reply::error(kNotFound, QStringLiteral("not found"));
    const QString file = parts.at(1);
    Reply reply;
    reply.contentType = "application/octet-stream";
    // "corrupt.gz" is answered before the number check. Its body is a short fixed header followed
    // by text that is not deflate data, so decompressing it fails.
    if (file == QLatin1String("corrupt.gz")) {
        reply.body = QByteArray("\x1f\x8b\x08\x00", 4) + QByteArray("not a deflate stream at all");
        return delayed(gateway, reply);
    }
    bool numbered = false;
    // Any other name must be a number followed by .gz or .zlib; "missing.gz" fails the number
    // check and gets a 404.
    const int index = file.section(u'.', 0, 0).toInt(&numbered);
    const bool gzip = file.endsWith(QLatin1String(".gz"));
    if (!numbered || (!gzip && !file.endsWith(QLatin1String(".zlib"))))
        return Reply::error(kNotFound, QStringLiteral("not found"));
    // The news text is encoded to GB18030 first, then compressed with a gzip or zlib wrapper.
    reply.body = deflateBytes(encodeGB18030(newsText(*security, index)), gzip);
    return delayed(gateway, reply);
}

} // namespace

void installDocumentRoutes(Gateway &gateway)
{
    Gateway *g = &gateway;
    // The '*' patterns cover everything under each prefix; sized PDFs need no gateway state.
    gateway.route("GET", kDocsPrefix + u'*', [g](const Request &request) { return serveDocument(*g, request); });
    gateway.route("GET", kSizedPrefix + u'*', [](const Request &request) { return serveSizedPdf(request); });
    gateway.route("GET", kPagePrefix + u'*', [g](const Request &request) { return serveNewsPage(*g, request); });
    gateway.route("GET", kTextPrefix + u'*', [g](const Request &request) { return serveTextFile(*g, request); });
}

QString documentAddress(const Gateway &gateway, DocumentKind kind, const QString &code, int index)
{
    switch (kind) {
    case DocumentKind::Report:
        return QStringLiteral("%1/doc/yanbao/%2/%3.pdf").arg(gateway.baseUrl(), code).arg(index);
    case DocumentKind::Notice:
        return QStringLiteral("%1/doc/gonggao/%2/%3.pdf").arg(gateway.baseUrl(), code).arg(index);
    // A Page link falls through to the news-page address below.
    case DocumentKind::Page:
        break;
    }
    return QStringLiteral("%1/m/news/%2/%3").arg(gateway.baseUrl(), code).arg(index);
}

void serveSizedDocuments(Gateway &gateway, qreal widthPoints, qreal heightPoints, int pages, PageTree tree)
{
    serveDocuments(gateway, sizedPdf(widthPoints, heightPoints, pages, tree));
}

// Adds routes that answer every report and announcement path with the same bytes, whatever the
// code and number. The lambda holds its own copy of the PDF, and these replies carry no delay.
void serveDocuments(Gateway &gateway, const QByteArray &pdf)
{
    for (const char *kind : {"yanbao", "gonggao"}) {
        gateway.route("GET", kDocsPrefix + QLatin1String(kind) + QStringLiteral("/*"), [pdf](const Request &) {
            Reply reply;
            reply.contentType = "application/pdf";
            reply.body = pdf;
            return reply;
        });
    }
}

QString sizedPdfAddress(const Gateway &gateway, qreal widthPoints, qreal heightPoints, int pages)
{
    // The numbers go through QString::arg, so widths and heights are written in its default number
    // format.
    return QStringLiteral("%1/doc/sized/%2x%3x%4.pdf").arg(gateway.baseUrl()).arg(widthPoints).arg(heightPoints).arg(pages);
}

QString textFileAddress(const Gateway &gateway, TextFileKind kind, const QString &code, int index)
{
    const QString base = QStringLiteral("%1/txt/news/%2/").arg(gateway.baseUrl(), code);
    switch (kind) {
    case TextFileKind::Gzip:
        return base + QStringLiteral("%1.gz").arg(index);
    case TextFileKind::Zlib:
        return base + QStringLiteral("%1.zlib").arg(index);
    case TextFileKind::Corrupt:
        return base + QStringLiteral("corrupt.gz");
    case TextFileKind::Missing:
        break;
    }
    // Missing yields "missing.gz", a name serveTextFile() answers with a 404.
    return base + QStringLiteral("missing.gz");
}

QString newsText(const Security &security, int index)
{
    // Two-byte and four-byte GB18030 characters, and a line break, on purpose.
    return QStringLiteral("%1（%2）第%3条新闻：公司经营稳健，营收增长€12亿。\n吉祥物𠮷登场。")
        .arg(security.name, security.code)
        .arg(index);
}

void setDocumentDelay(Gateway &gateway, int ms)
{
    // Negative delays are stored as 0; the state is created if this is its first use.
    stateOf(gateway)->delayMs = qMax(0, ms);
}

QByteArray encodeGB18030(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t converter = iconv_open("GB18030", "UTF-8");
    if (converter == iconv_t(-1))
        return {};
    // GB18030 needs at most four bytes per character, and each character takes at least one UTF-8
    // byte. Four output bytes per input byte, plus a margin, therefore cannot run out.
    QByteArray out(utf8.size() * 4 + 4, '\0');
    // iconv() takes a non-const input pointer, though it only reads through it.
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    const size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    // A failure to open the converter or a failed conversion both yield an empty array. On success
    // the buffer is cut to the bytes written.
    if (result == size_t(-1))
        return {};
    out.resize(out.size() - qsizetype(outLeft));
    return out;
}

QByteArray deflateBytes(const QByteArray &bytes, bool gzip)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? kGzipWindowBits : kZlibWindowBits, kMemLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound() gives the largest output for this input; adding 32 bytes of margin lets a
    // single Z_FINISH call finish the stream.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    // Any result other than Z_STREAM_END returns an empty array; deflateEnd() runs first either
    // way.
    return status == Z_STREAM_END ? out : QByteArray();
}

} // namespace gateway

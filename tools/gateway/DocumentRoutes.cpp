#include "tools/gateway/DocumentRoutes.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/Security.h"

#include <QBuffer>
#include <QFont>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <iconv.h>
#include <zlib.h>

namespace gw {
namespace {

constexpr int kNotFound = 404;
constexpr int kZlibWindowBits = 15;
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kMemLevel = 8;
constexpr char kStateName[] = "qm_documents";

const QString kDocsPrefix = QStringLiteral("/docs/");
const QString kTextPrefix = QStringLiteral("/newstxt/");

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
    int delayMs = 0;
};

DocumentState *stateOf(Gateway &gateway)
{
    auto *state = gateway.findChild<DocumentState *>(QString::fromLatin1(kStateName), Qt::FindDirectChildrenOnly);
    return state ? state : new DocumentState(&gateway);
}

Reply delayed(Gateway &gateway, Reply reply)
{
    reply.delayMs = stateOf(gateway)->delayMs;
    return reply;
}

QString kindTitle(DocumentKind kind)
{
    return kind == DocumentKind::Report ? QStringLiteral("研究报告") : QStringLiteral("公司公告");
}

// Two A4 pages; the name appears twice on the first and once on the second.
QByteArray makePdf(const Security &security, DocumentKind kind, int index)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(72);
        writer.setTitle(QStringLiteral("%1 %2").arg(security.code, kindTitle(kind)));
        QPainter painter(&writer);
        QFont title(QStringLiteral("Noto Sans CJK SC"));
        title.setPixelSize(22);
        QFont body(QStringLiteral("Noto Sans CJK SC"));
        body.setPixelSize(14);
        painter.setFont(title);
        painter.drawText(QPointF(60, 90), QStringLiteral("%1 %2 第%3号").arg(security.name, kindTitle(kind)).arg(index));
        painter.setFont(body);
        painter.drawText(QPointF(60, 140), QStringLiteral("证券代码：%1").arg(security.code));
        painter.drawText(QPointF(60, 170), QStringLiteral("本公司%1董事会保证内容真实、准确、完整。").arg(security.name));
        painter.drawText(QPointF(60, 200), QStringLiteral("一、经营情况：营业收入稳定增长。"));
        writer.newPage();
        painter.drawText(QPointF(60, 90), QStringLiteral("二、风险提示：投资者请注意投资风险。"));
        painter.drawText(QPointF(60, 120), QStringLiteral("特此公告。%1").arg(security.name));
    }
    return bytes;
}

QString pageHtml(const Security &security, int index)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body><h1>%1：新闻第%2篇</h1><p>%1今日公告，经营情况良好。</p></body></html>")
        .arg(security.name.toHtmlEscaped())
        .arg(index);
}

// "/docs/<kind>/<code>/<n>.<ext>" or "/newstxt/<code>/<name>".
Reply serveDocument(Gateway &gateway, const Request &request)
{
    const QStringList parts = request.path.mid(kDocsPrefix.size()).split(u'/');
    if (parts.size() != 3)
        return Reply::error(kNotFound, QStringLiteral("not found"));
    const Security *security = gateway.market().find(parts.at(1));
    const QString file = parts.at(2);
    bool numbered = false;
    const int index = file.section(u'.', 0, 0).toInt(&numbered);
    if (!security || !numbered)
        return Reply::error(kNotFound, QStringLiteral("not found"));
    const QString kind = parts.at(0);
    if (kind == QLatin1String("page") && file.endsWith(QLatin1String(".html")))
        return delayed(gateway, Reply::html(pageHtml(*security, index).toUtf8()));
    if ((kind == QLatin1String("report") || kind == QLatin1String("notice")) && file.endsWith(QLatin1String(".pdf"))) {
        const DocumentKind documentKind = kind == QLatin1String("report") ? DocumentKind::Report : DocumentKind::Notice;
        DocumentState *cache = stateOf(gateway);
        const QString key = request.path;
        if (!cache->pdfs.contains(key))
            cache->pdfs.insert(key, makePdf(*security, documentKind, index));
        Reply reply;
        reply.contentType = "application/pdf";
        reply.body = cache->pdfs.value(key);
        return delayed(gateway, reply);
    }
    return Reply::error(kNotFound, QStringLiteral("not found"));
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
    if (file == QLatin1String("corrupt.gz")) {
        reply.body = QByteArray("\x1f\x8b\x08\x00", 4) + QByteArray("not a deflate stream at all");
        return delayed(gateway, reply);
    }
    bool numbered = false;
    const int index = file.section(u'.', 0, 0).toInt(&numbered);
    const bool gzip = file.endsWith(QLatin1String(".gz"));
    if (!numbered || (!gzip && !file.endsWith(QLatin1String(".zlib"))))
        return Reply::error(kNotFound, QStringLiteral("not found"));
    reply.body = deflateBytes(encodeGB18030(newsText(*security, index)), gzip);
    return delayed(gateway, reply);
}

} // namespace

void installDocumentRoutes(Gateway &gateway)
{
    Gateway *g = &gateway;
    gateway.route("GET", kDocsPrefix + u'*', [g](const Request &request) { return serveDocument(*g, request); });
    gateway.route("GET", kTextPrefix + u'*', [g](const Request &request) { return serveTextFile(*g, request); });
}

QString documentAddress(const Gateway &gateway, DocumentKind kind, const QString &code, int index)
{
    switch (kind) {
    case DocumentKind::Report:
        return QStringLiteral("%1/docs/report/%2/%3.pdf").arg(gateway.baseUrl(), code).arg(index);
    case DocumentKind::Notice:
        return QStringLiteral("%1/docs/notice/%2/%3.pdf").arg(gateway.baseUrl(), code).arg(index);
    case DocumentKind::Page:
        break;
    }
    return QStringLiteral("%1/docs/page/%2/%3.html").arg(gateway.baseUrl(), code).arg(index);
}

QString textFileAddress(const Gateway &gateway, TextFileKind kind, const QString &code, int index)
{
    const QString base = QStringLiteral("%1/newstxt/%2/").arg(gateway.baseUrl(), code);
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
    stateOf(gateway)->delayMs = qMax(0, ms);
}

QByteArray encodeGB18030(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t converter = iconv_open("GB18030", "UTF-8");
    if (converter == iconv_t(-1))
        return {};
    QByteArray out(utf8.size() * 4 + 4, '\0');
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    const size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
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
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

} // namespace gw

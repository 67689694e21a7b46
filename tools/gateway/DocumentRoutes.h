#pragma once

#include <QByteArray>
#include <QString>

namespace gateway {

class Gateway;
struct Security;

// Documents behind the list rows: reports and announcements as two-page PDFs,
// articles as HTML pages, and news texts as compressed GB18030 files.
//
//   GET /doc/yanbao/C/N.pdf, /doc/gonggao/C/N.pdf   two-page PDF naming the stock
//   GET /doc/sized/WxHxN.pdf                        N pages of W x H points, numbered bands
//   GET /m/news/C/N                                 HTML article naming the stock
//   GET /txt/news/C/N.gz                            the news text, GB18030, gzip
//   GET /txt/news/C/N.zlib                          the same text, zlib stream
//   GET /txt/news/C/corrupt.gz                      bytes that do not inflate
//   GET /txt/news/C/missing.gz                      404
// These are the addresses the stock lists hand out (StockDetailRoutes). C is a known
// code (404 otherwise). "/txt/news/" is the text-file fragment that the app recognises
// (QUILLMERE_TEXT_FILE_FRAGMENT).
void installDocumentRoutes(Gateway &gateway);

enum class DocumentKind { Report, Notice, Page };
enum class TextFileKind { Gzip, Zlib, Corrupt, Missing };

// Full addresses on `gateway` of the documents above.
[[nodiscard]] QString documentAddress(const Gateway &gateway, DocumentKind kind, const QString &code, int index);
// A PDF of `pages` pages of any size (a hostile document: 1 x 14,400 points, 5,000 pages),
// whose page tree may list itself among its kids (a file on which the PDF library never
// ends reading), and which may carry an object of `padBytes` that nothing refers to (a
// document of any weight): its bytes, and its address.
enum class PageTree { Plain, ListsItself };
[[nodiscard]] QByteArray sizedPdf(qreal widthPoints, qreal heightPoints, int pages, PageTree tree = PageTree::Plain,
                                  qsizetype padBytes = 0);
[[nodiscard]] QString sizedPdfAddress(const Gateway &gateway, qreal widthPoints, qreal heightPoints, int pages);
// From now on every report and announcement is that document (the executable's --documents).
void serveSizedDocuments(Gateway &gateway, qreal widthPoints, qreal heightPoints, int pages,
                         PageTree tree = PageTree::Plain);
// From now on every report and announcement is the PDF `pdf` (the executable's --documents-file).
void serveDocuments(Gateway &gateway, const QByteArray &pdf);
[[nodiscard]] QString textFileAddress(const Gateway &gateway, TextFileKind kind, const QString &code, int index);

// The text behind a text file, before encoding.
[[nodiscard]] QString newsText(const Security &security, int index);
// How often the stock's name occurs in its report or notice PDF (2 on page 1, 1 on page 2).
inline constexpr int kNameCountInPdf = 3;

// Holds every document reply back by `ms` milliseconds (0: answer at once), for a
// document slower than the app's time-out.
void setDocumentDelay(Gateway &gateway, int ms);

// GB18030 bytes of `text`, and zlib or gzip streams of bytes (the gateway's own encoders).
[[nodiscard]] QByteArray encodeGB18030(const QString &text);
[[nodiscard]] QByteArray deflateBytes(const QByteArray &bytes, bool gzip);

} // namespace gateway

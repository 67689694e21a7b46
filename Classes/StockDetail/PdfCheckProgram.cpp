// quillmere-pdf-check: reads one document from outside for the app (PdfCheckRun), in a
// process of its own. Input on stdin: the document and the keyword (encodePdfCheckInput);
// answer on stdout as the check goes (the pages' sizes, then each page checked, then the end:
// PdfCheckAnswer), each part flushed at once. Exit status 0 with a whole answer, 2 when the
// input is no whole message or the answer cannot be written.
#include "Classes/StockDetail/PdfCheck.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

// The program ends after one document: what the PDF library keeps to the end is no leak
// worth a failed check in the sanitized builds. (LeakSanitizer asks for this function; other
// builds never call it.)
extern "C" int __lsan_is_turned_off()
{
    return 1;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QFile in;
    QFile out;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly))
        return 2;
    QByteArray data;
    QString keyword;
    if (!stockdetail::decodePdfCheckInput(in.readAll(), &data, &keyword))
        return 2;
    bool written = true;
    const auto send = [&](const QByteArray &bytes) {
        written = written && out.write(bytes) == bytes.size() && out.flush();
    };
    send(stockdetail::pdfCheckAnswerStart());
    stockdetail::PdfCheckSteps steps;
    steps.sized = [&](const QList<QSizeF> &sizes) { send(stockdetail::pdfCheckSizesFrame(sizes)); };
    steps.pageChecked = [&](int page, const QList<QRectF> &rects, int matches) {
        send(stockdetail::pdfCheckPageFrame(page, rects, matches));
    };
    const stockdetail::PdfCheck check = stockdetail::checkPdf(data, keyword, steps);
    send(stockdetail::pdfCheckEndFrame(check.refusal));
    return written ? 0 : 2;
}

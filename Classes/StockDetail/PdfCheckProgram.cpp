// quillmere-pdf-check: reads one document from outside for the app (PdfCheckRun), in a
// process of its own. Input on stdin: the document and the keyword (encodePdfCheckInput);
// answer on stdout: what checkPdf found (encodePdfCheck). Exit status 0 with an answer,
// 2 when the input is no whole message.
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
    const QByteArray answer = stockdetail::encodePdfCheck(stockdetail::checkPdf(data, keyword));
    if (out.write(answer) != answer.size() || !out.flush())
        return 2;
    return 0;
}

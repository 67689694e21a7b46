// long_report PAGES FILE: writes a long report of PAGES pages (qmtest::longReportPdf) to FILE.
#include "tests/support/LongReport.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    // Writing needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const int pages = args.value(1).toInt(&ok);
    QTextStream err(stderr);
    if (args.size() != 3 || !ok || pages <= 0) {
        err << "usage: long_report PAGES FILE\n";
        return 2;
    }
    QFile file(args.at(2));
    const QByteArray pdf = qmtest::longReportPdf(pages);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        err << "long_report: cannot write " << args.at(2) << '\n';
        return 1;
    }
    return 0;
}

// qm_resgen: renders SVG drawings to PNG images.
//
//   qm_resgen <output folder> <file.svg>...
//
// Each drawing becomes <name>.png at its own size (one pixel per point) and
// <name>@2x.png at twice that size, for screens with two pixels per point.
// Exits non-zero, naming the file, when a drawing cannot be read or written.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

namespace {

constexpr int kScales[] = {1, 2};

QString outputName(const QString &baseName, int scale)
{
    return scale == 1 ? baseName + QStringLiteral(".png")
                      : QStringLiteral("%1@%2x.png").arg(baseName).arg(scale);
}

bool render(const QString &svgPath, const QDir &outDir, QTextStream &err)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) {
        err << "qm_resgen: cannot read " << svgPath << '\n';
        return false;
    }
    const QSize size = renderer.defaultSize();
    if (size.isEmpty()) {
        err << "qm_resgen: " << svgPath << " has no width or height\n";
        return false;
    }
    const QString baseName = QFileInfo(svgPath).completeBaseName();
    for (const int scale : kScales) {
        QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                   | QPainter::SmoothPixmapTransform);
            renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
        }
        const QString target = outDir.filePath(outputName(baseName, scale));
        if (!image.save(target, "PNG")) {
            err << "qm_resgen: cannot write " << target << '\n';
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Text in the drawings needs the font database, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    const QStringList args = app.arguments();
    if (args.size() < 3) {
        err << "usage: qm_resgen <output folder> <file.svg>...\n";
        return 2;
    }
    const QDir outDir(args.at(1));
    if (!outDir.exists() && !QDir().mkpath(outDir.path())) {
        err << "qm_resgen: cannot create " << outDir.path() << '\n';
        return 1;
    }
    for (qsizetype i = 2; i < args.size(); ++i) {
        if (!render(args.at(i), outDir, err))
            return 1;
    }
    return 0;
}

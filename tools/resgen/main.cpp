// qm_resgen: renders SVG drawings to PNG images.
//
//   qm_resgen <output folder> <file.svg>...
//
// Each drawing becomes <name>.png at its own size (one pixel per point) and
// <name>@2x.png at twice that size, for screens with two pixels per point.
// The rows are stored unfiltered: the app reads these pictures at launch, and undoing
// PNG's row filters was half of the decoding; the drawings compress as well without them.
// Exits non-zero, naming the file, when a drawing cannot be read or written.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace {

constexpr int kScales[] = {1, 2};

// Writes 8-bit RGBA rows with no row filter, at the highest compression. Reading the file
// gives the pixels that QImage::save would have stored (straight alpha, as Qt writes it).
bool writeUnfilteredPng(const QImage &picture, const QString &path)
{
    const QImage rows = picture.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGBA8888);
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(rows.width()), png_uint_32(rows.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_pHYs(png, info, png_uint_32(rows.dotsPerMeterX()), png_uint_32(rows.dotsPerMeterY()),
                 PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < rows.height(); ++y)
        png_write_row(png, rows.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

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
        if (!writeUnfilteredPng(image, target)) {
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

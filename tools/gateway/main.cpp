// quillmere-gateway: the local test gateway as a program, for scripts/run.
#include "tools/gateway/AccountRoutes.h"
#include "tools/gateway/DocumentRoutes.h"
#include "tools/gateway/FavorStocks.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/MarketData.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTextStream>

#include <optional>
#include <utility>

namespace {

// Exit status of every refused switch or failed start; each failure first names its cause on
// stderr.
constexpr int kFailure = 1;

// 50 × 1024 × 1024 = 52,428,800 bytes, the size of a "huge" hostile body.
constexpr qint64 kHugeBytes = 50LL * 1024 * 1024;
// A "slow" body sends 100 bytes every 200 ms, about 500 bytes a second.
constexpr int kSlowChunkBytes = 100;
constexpr int kSlowIntervalMs = 200;

// "PREFIX=SHAPE[:TYPE]" of --hostile: SHAPE endless, huge (50 MB) or slow (endless, 100
// bytes every 200 ms); a picture, a PDF or a gzip stream starts with its signature.
std::optional<std::pair<QString, gateway::HostileBody>> hostileSwitch(const QString &value)
{
    // An empty prefix ("=huge") and a missing "=" both give equals ≤ 0 and are refused, as is a
    // prefix not starting with "/".
    const qsizetype equals = value.indexOf(u'=');
    if (equals <= 0 || !value.startsWith(u'/'))
        return std::nullopt;
    // For "/files=slow:image/png" the shape is "slow" and the type "image/png"; section(':', 1)
    // keeps everything after the first colon, colons included.
    const QString shape = value.mid(equals + 1).section(u':', 0, 0);
    const QByteArray type = value.mid(equals + 1).section(u':', 1).toLatin1();
    gateway::HostileBody body;
    // "endless" sets nothing here and keeps HostileBody's defaults; any other unknown shape is
    // refused.
    if (shape == QLatin1String("huge")) {
        body.bytes = kHugeBytes;
    } else if (shape == QLatin1String("slow")) {
        body.chunkBytes = kSlowChunkBytes;
        body.chunkIntervalMs = kSlowIntervalMs;
    } else if (shape != QLatin1String("endless")) {
        return std::nullopt;
    }
    // Without a type the body keeps its default content type.
    if (!type.isEmpty())
        body.contentType = type;
    // Leading bytes of each listed type, so a body of that type starts as such a file would.
    const QHash<QByteArray, QByteArray> signatures = {
        {"image/png", QByteArray("\x89PNG\r\n\x1a\n", 8)},
        {"image/jpeg", QByteArray("\xff\xd8\xff", 3)},
        {"application/pdf", "%PDF-1.4\n"},
        {"application/gzip", QByteArray("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10)},
    };
    // A type missing from the table gets an empty head, so its body starts straight away.
    body.head = signatures.value(body.contentType);
    // The prefix, for example "/files", is what setHostileBody is given to match requests under.
    return std::pair{value.left(equals), body};
}

bool writePortFile(const QString &path, quint16 port)
{
    // Written whole and renamed into place, so a reader never sees half a number.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The port as decimal text with a trailing newline, e.g. "54321\n"; commit reports a failed
    // write or rename.
    file.write(QByteArray::number(port) + '\n');
    return file.commit();
}

} // namespace

// Parses and checks every switch, configures one Gateway, listens on loopback and runs the event
// loop; any invalid switch ends the program with kFailure before it listens.
int main(int argc, char **argv)
{
    // The application object must exist before the parser processes arguments and before the
    // gateway's sockets and timers.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillmere-gateway"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local test gateway of Quillmere (loopback only)."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1; 0 picks a free one."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Seed of the made-up market data."),
                                        QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption portFileOption(QStringLiteral("port-file"),
                                            QStringLiteral("Write the bound port to FILE once listening."),
                                            QStringLiteral("FILE"));
    const QCommandLineOption tickOption(QStringLiteral("tick-ms"),
                                        QStringLiteral("Milliseconds between looks at the clock (session, wall) or "
                                                       "between market steps (steps); 0 stops them."),
                                        QStringLiteral("MS"), QString::number(gateway::Gateway::kDefaultTickMs));
    const QCommandLineOption stocksOption(QStringLiteral("stocks"),
                                          QStringLiteral("Stocks in the market (%1 to %2).")
                                              .arg(gateway::MarketData::kBaseStocks)
                                              .arg(gateway::MarketData::kMostStocks),
                                          QStringLiteral("N"), QString::number(gateway::MarketData::kBaseStocks));
    const QCommandLineOption followedOption(QStringLiteral("followed"),
                                            QStringLiteral("A new login's watch list holds the market's first N "
                                                           "stocks instead of the default few; 0 keeps the default."),
                                            QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption clockOption(QStringLiteral("clock"),
                                         QStringLiteral("session: play the market day's session in real time from "
                                                        "09:30 when started outside one (the default); wall: follow "
                                                        "the real calendar, nothing moves outside the sessions; steps: "
                                                        "one market step every --tick-ms."),
                                         QStringLiteral("MODE"), QStringLiteral("session"));
    // The options appear in --help in the order they are added here and below.
    parser.addOptions({portOption, seedOption, portFileOption, tickOption, stocksOption, followedOption, clockOption});
    const QCommandLineOption documentsOption(QStringLiteral("documents"),
                                             QStringLiteral("Every report and announcement is a PDF of N pages "
                                                            "of W x H points (a hostile document: 1x14400x1, "
                                                            "595x842x5000)."),
                                             QStringLiteral("WxHxN"));
    parser.addOption(documentsOption);
    const QCommandLineOption documentsFileOption(QStringLiteral("documents-file"),
                                                 QStringLiteral("Every report and announcement is the PDF in FILE."),
                                                 QStringLiteral("FILE"));
    parser.addOption(documentsFileOption);
    const QCommandLineOption hostileOption(QStringLiteral("hostile"),
                                           QStringLiteral("Answers every request under PREFIX with a hostile body: "
                                                          "endless, huge (50 MB) or slow (endless, 100 bytes every "
                                                          "200 ms), of content type TYPE (a picture, a PDF or a gzip "
                                                          "stream starts with its signature). Repeatable."),
                                           QStringLiteral("PREFIX=SHAPE[:TYPE]"));
    parser.addOption(hostileOption);
    const QCommandLineOption codelessOption(QStringLiteral("codeless-outputs"),
                                            QStringLiteral("Indicator outputs (moving averages included) and block "
                                                           "statistics carry no \"Obj\", as the market servers send "
                                                           "them."));
    parser.addOption(codelessOption);
    // process() prints help or an error and exits on --help or an unknown option, so the checks
    // below see only known switches.
    parser.process(app);

    QTextStream err(stderr);
    bool portOk = false;
    // toUInt rejects signs and text but accepts numbers above 65535, which the range check below
    // refuses.
    const uint port = parser.value(portOption).toUInt(&portOk);
    bool seedOk = false;
    const uint seed = parser.value(seedOption).toUInt(&seedOk);
    if (!portOk || port > std::numeric_limits<quint16>::max()) {
        err << "quillmere-gateway: --port takes a number from 0 to 65535\n";
        return kFailure;
    }
    if (!seedOk) {
        err << "quillmere-gateway: --seed takes a non-negative 32-bit number\n";
        return kFailure;
    }

    bool tickOk = false;
    const int tickMs = parser.value(tickOption).toInt(&tickOk);
    // 0 is allowed and stops the ticks, as the help text says.
    if (!tickOk || tickMs < 0) {
        err << "quillmere-gateway: --tick-ms takes a non-negative number\n";
        return kFailure;
    }
    bool stocksOk = false;
    const int stocks = parser.value(stocksOption).toInt(&stocksOk);
    // The count must lie within MarketData's bounds, kBaseStocks to kMostStocks inclusive.
    if (!stocksOk || stocks < gateway::MarketData::kBaseStocks || stocks > gateway::MarketData::kMostStocks) {
        err << "quillmere-gateway: --stocks takes a number from " << gateway::MarketData::kBaseStocks << " to "
            << gateway::MarketData::kMostStocks << '\n';
        return kFailure;
    }
    bool followedOk = false;
    const int followed = parser.value(followedOption).toInt(&followedOk);
    // followed may not exceed --stocks, so stockCodes(followed) never asks for more stocks than
    // the market was given.
    if (!followedOk || followed < 0 || followed > stocks) {
        err << "quillmere-gateway: --followed takes a number from 0 to the market's stocks\n";
        return kFailure;
    }

    const QString clockName = parser.value(clockOption);
    // Maps each accepted --clock word to its Gateway::Clock; any other word is refused before the
    // gateway is built.
    const QHash<QString, gateway::Gateway::Clock> clocks = {{QStringLiteral("session"), gateway::Gateway::Clock::Session},
                                                       {QStringLiteral("wall"), gateway::Gateway::Clock::Wall},
                                                       {QStringLiteral("steps"), gateway::Gateway::Clock::Steps}};
    if (!clocks.contains(clockName)) {
        err << "quillmere-gateway: --clock takes session, wall or steps\n";
        return kFailure;
    }

    // The seed drives the made-up market data; the stock count is set before the watch-list seed
    // below reads the market's codes.
    gateway::Gateway gateway(seed);
    gateway.setStockCount(stocks);
    gateway.setClock(clocks.value(clockName));
    gateway.setTickInterval(tickMs);
    gateway.setCodelessOutputs(parser.isSet(codelessOption));
    // A person trying the app finds a watch list after logging in.
    gateway.favorStocks().setSeed(followed > 0 ? gateway.market().stockCodes(followed)
                                               : gateway::FavorStocks::defaultSeed());
    // Each login code is printed to stdout, where a person trying the app can read it.
    gateway.accounts().setCodeHandler([](const QString &mobile, const QString &code) {
        QTextStream(stdout) << "SMS code for " << mobile << ": " << code << Qt::endl;
    });
    if (parser.isSet(documentsOption)) {
        // "595x842x5" splits into three parts; "595x842" gives two, and value(2) is empty, so its
        // toInt fails as well as the size check.
        const QStringList shape = parser.value(documentsOption).split(u'x');
        bool ok[3] = {false, false, false};
        const qreal width = shape.value(0).toDouble(&ok[0]);
        const qreal height = shape.value(1).toDouble(&ok[1]);
        const int pages = shape.value(2).toInt(&ok[2]);
        // Widths, heights and page counts of zero or less are refused, as are fractional page
        // counts, which toInt cannot read.
        if (shape.size() != 3 || !ok[0] || !ok[1] || !ok[2] || width <= 0 || height <= 0 || pages <= 0) {
            err << "quillmere-gateway: --documents takes WxHxN, three positive numbers\n";
            return kFailure;
        }
        gateway::serveSizedDocuments(gateway, width, height, pages);
    }
    // When both document switches are given, this one is applied after --documents.
    if (parser.isSet(documentsFileOption)) {
        QFile file(parser.value(documentsFileOption));
        if (!file.open(QIODevice::ReadOnly)) {
            err << "quillmere-gateway: --documents-file: cannot read " << file.fileName() << '\n';
            return kFailure;
        }
        // The whole file is read into memory once and passed to the gateway.
        gateway::serveDocuments(gateway, file.readAll());
    }
    // --hostile may repeat, each with its own prefix; the first malformed value ends the program
    // before anything listens.
    for (const QString &value : parser.values(hostileOption)) {
        const auto hostile = hostileSwitch(value);
        if (!hostile) {
            err << "quillmere-gateway: --hostile takes PREFIX=SHAPE[:TYPE], PREFIX starting with /, SHAPE endless, "
                   "huge or slow\n";
            return kFailure;
        }
        gateway.setHostileBody(hostile->first, hostile->second);
    }
    // Port 0 lets the system pick a free port; gateway.port() below reports the one bound.
    if (!gateway.listen(quint16(port))) {
        err << "quillmere-gateway: cannot listen on 127.0.0.1:" << port << '\n';
        return kFailure;
    }
    // The port file is written only after listening succeeds, so a script waiting for it can
    // connect at once; a failed write ends the program.
    if (parser.isSet(portFileOption) && !writePortFile(parser.value(portFileOption), gateway.port())) {
        err << "quillmere-gateway: cannot write " << parser.value(portFileOption) << '\n';
        return kFailure;
    }
    // Printed once listening, on stdout like the login codes.
    QTextStream(stdout) << "gateway listening on " << gateway.hostPort() << Qt::endl;
    // Serves until the application quits; its exit code becomes the program's.
    return app.exec();
}

#include "Platform/UI/ImageCache.h"
#include "Platform/UI/ImageView.h"
#include "tests/support/ScopedSubscription.h"
#include "tools/gateway/Gateway.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kRemoteImageWaitMs = 5000;

QByteArray pngOf(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Just enough HTTP/1.1 on loopback to serve a few fixed answers, counting requests.
class TinyHttpServer : public QObject {
public:
    struct Answer {
        QByteArray body;
        QByteArray extraHeaders;
    };

    quint16 listen()
    {
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = _server.nextPendingConnection())
                serve(socket);
        });
        return _server.listen(QHostAddress::LocalHost) ? _server.serverPort() : 0;
    }
    void answer(const QByteArray &path, const Answer &answer) { _answers.insert(path, answer); }
    int served = 0;

private:
    void serve(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            _pending[socket] += socket->readAll();
            const QByteArray request = _pending.value(socket);
            if (!request.contains("\r\n\r\n"))
                return;
            _pending.remove(socket);
            const QByteArray path = request.split(' ').value(1);
            QByteArray reply;
            if (auto it = _answers.constFind(path); it != _answers.constEnd()) {
                ++served;
                reply = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: "
                    + QByteArray::number(it->body.size()) + "\r\n" + it->extraHeaders
                    + "Connection: close\r\n\r\n" + it->body;
            } else {
                reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            }
            socket->write(reply);
            socket->disconnectFromHost();
        });
    }

    QTcpServer _server;
    QHash<QByteArray, Answer> _answers;
    QHash<QTcpSocket *, QByteArray> _pending;
};

// A picture host on loopback that counts what it serves.
class PictureHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cacheDir.isValid());
        ui::ImageView::setImageCacheDirectory(cacheDir.path());
        server.answer("/logo.png", {pngOf({24, 12}), "Cache-Control: max-age=3600\r\n"});
        server.answer("/broken.png", {"not a picture", {}});
        port = server.listen();
        ASSERT_NE(port, 0);
    }
    QUrl url(const QString &path) const { return QUrl(QString("http://127.0.0.1:%1%2").arg(port).arg(path)); }

    QTemporaryDir cacheDir;
    TinyHttpServer server;
    quint16 port = 0;
};

TEST_F(PictureHost, FetchedPictureIsShownAndAnsweredFromTheDiskCacheNextTime)
{
    const ui::Image placeholder(QImage(2, 2, QImage::Format_ARGB32));
    ui::ImageView first;
    first.setImageWithUrl(url("/logo.png"), placeholder);
    EXPECT_EQ(first.image(), placeholder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.image().size() == QSizeF(24, 12); }, kRemoteImageWaitMs));

    ui::ImageCache::shared().clear(); // the second view asks the network again
    ui::ImageView second;
    second.setImageWithUrl(url("/logo.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !second.image().isNull(); }, kRemoteImageWaitMs));
    EXPECT_EQ(server.served, 1) << "the second view was served from the cache";
}

TEST_F(PictureHost, FailuresKeepThePlaceholderAndALaterImageWins)
{
    const ui::Image placeholder(QImage(2, 2, QImage::Format_ARGB32));
    ui::ImageView view;
    QList<bool> results;
    qmtest::ScopedSubscription subscription = view.loadResults().subscribe([&](bool shown) { results << shown; });
    const struct {
        const char *name;
        const char *path;
    } kFailures[] = {{"not a picture", "/broken.png"}, {"not found", "/missing.png"}};
    for (const auto &c : kFailures) {
        SCOPED_TRACE(c.name);
        results.clear();
        view.setImageWithUrl(url(c.path), placeholder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kRemoteImageWaitMs));
        EXPECT_EQ(results, QList<bool>{false});
        EXPECT_EQ(view.image(), placeholder);
    }

    results.clear();
    view.setImageWithUrl(url("/logo.png"), placeholder);
    const ui::Image chosen(QImage(3, 3, QImage::Format_ARGB32));
    view.setImage(chosen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kRemoteImageWaitMs));
    EXPECT_EQ(results, QList<bool>{false});
    EXPECT_EQ(view.image(), chosen) << "an image set by hand is not replaced by a late fetch";
    subscription.dispose();
}

TEST_F(PictureHost, AFailedFetchShowsTheFailureImageInsteadOfThePlaceholder)
{
    const ui::Image placeholder(QImage(2, 2, QImage::Format_ARGB32));
    const ui::Image failure(QImage(5, 5, QImage::Format_ARGB32));
    ui::ImageView view;
    QList<bool> results;
    qmtest::ScopedSubscription subscription = view.loadResults().subscribe([&](bool shown) { results << shown; });
    view.setImageWithUrl(url("/missing.png"), placeholder, failure);
    EXPECT_EQ(view.image(), placeholder) << "the placeholder shows while the fetch runs";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kRemoteImageWaitMs));
    EXPECT_EQ(view.image(), failure);

    view.setImageWithUrl(QUrl(), ui::Image(), failure);
    EXPECT_EQ(view.image(), failure) << "no address at all is a failure too";

    // A plain call forgets the failure image: a failure keeps its placeholder.
    results.clear();
    view.setImageWithUrl(url("/missing.png"), placeholder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kRemoteImageWaitMs));
    EXPECT_EQ(view.image(), placeholder);

    results.clear();
    view.setImageWithUrl(url("/logo.png"), placeholder, failure);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kRemoteImageWaitMs));
    EXPECT_EQ(view.image().size(), QSizeF(24, 12));
    subscription.dispose();
}

// Pictures from the local test gateway: "/img/KEY" is a 4 x 3 PNG of one colour made
// from the path; its delay and next-reply switches make slow and broken pictures.
class GatewayPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cacheDir.isValid());
        ui::ImageView::setImageCacheDirectory(cacheDir.path());
        gateway.setTickInterval(0);
        ASSERT_TRUE(gateway.listen());
    }
    void TearDown() override { ui::ImageCache::shared().clear(); }

    QUrl url(const QString &path) const { return QUrl(gateway.baseUrl() + path); }
    static QColor colourOf(const QString &path) { return QColor::fromRgb(qHash(path) & 0xffffff); }
    static QColor shownColour(const ui::ImageView &view) { return view.image().toImage().pixelColor(1, 1); }
    int asked(const QString &path) const
    {
        int count = 0;
        for (const gateway::LoggedRequest &request : gateway.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    QTemporaryDir cacheDir;
    gateway::Gateway gateway;
    const ui::Image placeholder{QImage(2, 2, QImage::Format_ARGB32)};
};

TEST_F(GatewayPictures, AReusedViewGivesUpTheOldDownloadAndShowsOnlyTheNewPicture)
{
    gateway.setPathDelay(QStringLiteral("/img/slow"), 60000); // never answered within the test
    ui::ImageView view;
    QList<bool> results;
    qmtest::ScopedSubscription subscription = view.loadResults().subscribe([&](bool shown) { results << shown; });
    view.setImageWithUrl(url("/img/slow/a"), placeholder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked("/img/slow/a") == 1; }, kRemoteImageWaitMs));
    EXPECT_EQ(ui::ImageView::downloadsInFlight(), 1);

    // The view is given the next row's picture, as a reused cell's is.
    view.setImageWithUrl(url("/img/b"), placeholder);
    EXPECT_EQ(results, QList<bool>{false}) << "the superseded picture is reported given up at once";
    EXPECT_EQ(view.image(), placeholder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 2; }, kRemoteImageWaitMs));
    EXPECT_EQ(results, (QList<bool>{false, true}));
    EXPECT_EQ(shownColour(view), colourOf("/img/b"));
    EXPECT_EQ(ui::ImageView::downloadsInFlight(), 0) << "the slow download was aborted, not left running";
    EXPECT_FALSE(ui::ImageCache::shared().contains(url("/img/slow/a").toString()));
    subscription.dispose();
}

TEST_F(GatewayPictures, ViewsWaitingForOnePictureShareADownloadThatEndsWithTheLastOfThem)
{
    gateway.setPathDelay(QStringLiteral("/img/slow"), 60000);
    auto first = std::make_unique<ui::ImageView>();
    ui::ImageView second;
    first->setImageWithUrl(url("/img/slow/shared"), placeholder);
    second.setImageWithUrl(url("/img/slow/shared"), placeholder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked("/img/slow/shared") == 1; }, kRemoteImageWaitMs));
    EXPECT_EQ(ui::ImageView::downloadsInFlight(), 1);
    first.reset(); // a view that goes gives up only its own wait
    EXPECT_EQ(ui::ImageView::downloadsInFlight(), 1);
    second.setImage(placeholder);
    EXPECT_EQ(ui::ImageView::downloadsInFlight(), 0);
    EXPECT_EQ(asked("/img/slow/shared"), 1);
}

TEST_F(GatewayPictures, ACachedPictureShowsAtOnceWithoutAnotherRequest)
{
    ui::ImageView first;
    first.setImageWithUrl(url("/img/c"), placeholder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.image() != placeholder; }, kRemoteImageWaitMs));
    ASSERT_EQ(asked("/img/c"), 1);
    EXPECT_EQ(first.image().toImage().format(), QImage::Format_RGB32) << "decoded in the format painted fastest";

    // Another view (another card of the same headline) shows it in the same call.
    ui::ImageView second;
    QList<bool> results;
    qmtest::ScopedSubscription subscription = second.loadResults().subscribe([&](bool shown) { results << shown; });
    second.setImageWithUrl(url("/img/c"), placeholder);
    EXPECT_EQ(second.image(), first.image());
    EXPECT_EQ(results, QList<bool>{true});
    EXPECT_EQ(ui::ImageView::downloadsInFlight(), 0);

    // The view showing it, configured again with it (a reload), never shows the placeholder.
    first.setImageWithUrl(url("/img/c"), placeholder);
    EXPECT_EQ(shownColour(first), colourOf("/img/c"));
    EXPECT_EQ(ui::ImageView::downloadsInFlight(), 0);
    EXPECT_EQ(asked("/img/c"), 1);
    subscription.dispose();
}

// The byte bound holds however fast the bytes come: a picture sent whole in one write is
// all in before Qt first reports progress, a trickled one (no declared length) passes the
// bound while it runs. A picture at the bound is shown (its padding after the picture's
// end does not spoil it).
TEST_F(GatewayPictures, APicturePastItsByteBoundKeepsThePlaceholderHoweverItsBytesCome)
{
    const qint64 bound = ui::ImageView::kMaxPictureBytes;
    const QByteArray picture = pngOf(QSize(4, 3));
    const auto padded = [&](qint64 size) { return picture + QByteArray(size - picture.size(), '\0'); };
    constexpr int kTrickleBytes = 128 * 1024;
    constexpr int kTrickleMs = 2;
    const struct {
        const char *name;
        qint64 size;
        int trickleBytes;
        bool shown;
    } kCases[] = {
        {"a byte past the bound, in one write", bound + 1, gateway::Gateway::kWholeReply, false},
        {"a byte past the bound, in one write with no declared length", bound + 1, gateway::Gateway::kWholeReplyWithoutLength, false},
        {"a byte past the bound, trickled", bound + 1, kTrickleBytes, false},
        {"at the bound, in one write", bound, gateway::Gateway::kWholeReply, true},
        {"at the bound, trickled", bound, kTrickleBytes, true},
    };
    int n = 0;
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/img/bound%1").arg(++n);
        gateway.setNextReply(path, 200, "image/png", padded(c.size), c.trickleBytes, kTrickleMs);
        ui::ImageView view;
        QList<bool> results;
        qmtest::ScopedSubscription subscription = view.loadResults().subscribe([&](bool shown) { results << shown; });
        view.setImageWithUrl(url(path), placeholder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kRemoteImageWaitMs));
        EXPECT_EQ(results, QList<bool>{c.shown});
        EXPECT_EQ(view.image() == placeholder, !c.shown);
        EXPECT_EQ(ui::ImageCache::shared().contains(url(path).toString()), c.shown);
        subscription.dispose();
    }
}

// Collects the warnings logged meanwhile.
class LoggedWarnings {
public:
    LoggedWarnings() { _previous = qInstallMessageHandler(&LoggedWarnings::collect); }
    ~LoggedWarnings() { qInstallMessageHandler(_previous); }
    LoggedWarnings(const LoggedWarnings &) = delete;
    LoggedWarnings &operator=(const LoggedWarnings &) = delete;
    static QStringList &lines()
    {
        static QStringList collected;
        return collected;
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg)
            lines().append(text);
    }
    QtMessageHandler _previous = nullptr;
};

TEST_F(GatewayPictures, ABrokenPictureKeepsThePlaceholderAndIsLogged)
{
    const struct {
        const char *name;
        int status;
        QByteArray body;
        const char *logged;
    } kCases[] = {
        {"not a picture", 200, "GIF89a but not really", "could not be decoded"},
        {"empty body", 200, {}, "could not be decoded"},
        {"server error", 500, "{}", "not fetched"},
        {"not found", 404, {}, "not fetched"},
    };
    int n = 0;
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/img/broken%1").arg(++n);
        gateway.setNextReply(path, c.status, "image/png", c.body);
        LoggedWarnings::lines().clear();
        LoggedWarnings warnings;
        ui::ImageView view;
        QList<bool> results;
        qmtest::ScopedSubscription subscription = view.loadResults().subscribe([&](bool shown) { results << shown; });
        view.setImageWithUrl(url(path + QStringLiteral("?secret=1")), placeholder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kRemoteImageWaitMs));
        EXPECT_EQ(results, QList<bool>{false});
        EXPECT_EQ(view.image(), placeholder);
        EXPECT_FALSE(ui::ImageCache::shared().contains(url(path).toString()));
        const QStringList lines = LoggedWarnings::lines();
        ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.first().contains(path)) << lines.first().toStdString();
        EXPECT_TRUE(lines.first().contains(QLatin1String(c.logged))) << lines.first().toStdString();
        EXPECT_FALSE(lines.first().contains(QLatin1String("secret"))) << "no query text in the log";
        subscription.dispose();
    }
}

ui::Image pictureOf(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return ui::Image(image);
}

TEST(ImageCache, DropsTheLeastRecentlyUsedPicturesToStayWithinItsBytes)
{
    const ui::Image picture = pictureOf(100, 100); // 40,000 bytes
    ASSERT_EQ(ui::ImageCache::costOf(picture), 40000);
    ui::ImageCache cache(100000);
    cache.insert("a", picture);
    cache.insert("b", pictureOf(100, 100));
    EXPECT_EQ(cache.totalBytes(), 80000);
    EXPECT_FALSE(cache.find("a").isNull()); // "a" is now the more recently used
    cache.insert("c", pictureOf(100, 100));
    EXPECT_TRUE(cache.contains("a"));
    EXPECT_FALSE(cache.contains("b")) << "the least recently used went first";
    EXPECT_TRUE(cache.contains("c"));
    EXPECT_EQ(cache.totalBytes(), 80000);

    cache.insert("a", pictureOf(50, 50)); // replaced: counted once, at its new size
    EXPECT_EQ(cache.totalBytes(), 50000);
    EXPECT_EQ(cache.count(), 2);

    cache.insert("huge", pictureOf(200, 200)); // larger than the whole cache: not kept
    EXPECT_FALSE(cache.contains("huge"));
    EXPECT_EQ(cache.count(), 2);
    cache.insert("null", ui::Image());
    EXPECT_FALSE(cache.contains("null"));

    cache.setCapacity(40000); // a smaller bound drops at once, least recently used first
    EXPECT_FALSE(cache.contains("c"));
    EXPECT_TRUE(cache.contains("a")) << "replacing it was its latest use";
    EXPECT_EQ(cache.totalBytes(), 10000);
    cache.setCapacity(0);
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.totalBytes(), 0);
}

} // namespace

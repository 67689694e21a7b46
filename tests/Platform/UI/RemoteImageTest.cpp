#include "Platform/UI/ImageView.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kWaitMs = 5000;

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.image().size() == QSizeF(24, 12); }, kWaitMs));

    ui::ImageView second;
    second.setImageWithUrl(url("/logo.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !second.image().isNull(); }, kWaitMs));
    EXPECT_EQ(server.served, 1) << "the second view was served from the cache";
}

TEST_F(PictureHost, FailuresKeepThePlaceholderAndALaterImageWins)
{
    const ui::Image placeholder(QImage(2, 2, QImage::Format_ARGB32));
    ui::ImageView view;
    QList<bool> results;
    auto subscription = view.loadResults().subscribe([&](bool shown) { results << shown; });
    const struct {
        const char *name;
        const char *path;
    } kFailures[] = {{"not a picture", "/broken.png"}, {"not found", "/missing.png"}};
    for (const auto &c : kFailures) {
        SCOPED_TRACE(c.name);
        results.clear();
        view.setImageWithUrl(url(c.path), placeholder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kWaitMs));
        EXPECT_EQ(results, QList<bool>{false});
        EXPECT_EQ(view.image(), placeholder);
    }

    results.clear();
    view.setImageWithUrl(url("/logo.png"), placeholder);
    const ui::Image chosen(QImage(3, 3, QImage::Format_ARGB32));
    view.setImage(chosen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kWaitMs));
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
    auto subscription = view.loadResults().subscribe([&](bool shown) { results << shown; });
    view.setImageWithUrl(url("/missing.png"), placeholder, failure);
    EXPECT_EQ(view.image(), placeholder) << "the placeholder shows while the fetch runs";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kWaitMs));
    EXPECT_EQ(view.image(), failure);

    view.setImageWithUrl(QUrl(), ui::Image(), failure);
    EXPECT_EQ(view.image(), failure) << "no address at all is a failure too";

    // A plain call forgets the failure image: a failure keeps its placeholder.
    results.clear();
    view.setImageWithUrl(url("/missing.png"), placeholder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kWaitMs));
    EXPECT_EQ(view.image(), placeholder);

    results.clear();
    view.setImageWithUrl(url("/logo.png"), placeholder, failure);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kWaitMs));
    EXPECT_EQ(view.image().size(), QSizeF(24, 12));
    subscription.dispose();
}

} // namespace

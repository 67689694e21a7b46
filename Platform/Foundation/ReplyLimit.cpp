#include "Platform/Foundation/ReplyLimit.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace foundation {

namespace {

constexpr char kLimitProperty[] = "qm.replyLimit";
constexpr int kFirstRedirectStatus = 300;
constexpr int kLastRedirectStatus = 399;

// One reply's limit and the body read so far; a child of the reply.
class Limit : public QObject {
public:
    Limit(QNetworkReply *reply, qint64 maxBytes)
        : QObject(reply)
        , _reply(reply)
        , _maxBytes(maxBytes)
    {
    }

    [[nodiscard]] bool exceeded() const { return _exceeded; }
    [[nodiscard]] bool pastTime() const { return _pastTime; }

    // Reads what the reply holds, as far as one byte past the bound.
    void readMore()
    {
        if (_exceeded || !_reply->isOpen())
            return;
        const qint64 room = _maxBytes + 1 - _body.size();
        const qint64 count = qMin(_reply->bytesAvailable(), room);
        if (count > 0)
            _body += _reply->read(count);
        if (_body.size() > _maxBytes)
            stop();
    }

    void checkDeclaredLength()
    {
        // A redirect's length is that of its own short page.
        const int status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= kFirstRedirectStatus && status <= kLastRedirectStatus)
            return;
        const QVariant length = _reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > _maxBytes)
            stop();
        else if (length.isValid() && _body.isEmpty())
            _body.reserve(qsizetype(length.toLongLong()));
    }

    QByteArray take()
    {
        readMore();
        return _exceeded ? QByteArray() : std::exchange(_body, QByteArray());
    }

    void stopForTime()
    {
        _pastTime = !_exceeded;
        stop();
    }

    // Qt's network thread takes the reply's read buffer size only once it holds the
    // request: a size set before is dropped, and that thread then reads the socket as fast
    // as the bytes come, whatever the app has taken. A request without a body is handed
    // over as it is made; one with a body (POST, PUT, any verb given one) and each redirected
    // request are handed over from a call Qt queues on this thread. A call queued after
    // that one sets the size again before the request is sent, so it holds from the first
    // byte read, however long this thread stays busy after.
    void holdReadBufferSoon()
    {
        QMetaObject::invokeMethod(
            this,
            [reply = _reply] {
                if (reply && !reply->isFinished())
                    reply->setReadBufferSize(ReplyLimit::kReadBufferBytes);
            },
            Qt::QueuedConnection);
    }

    void stop()
    {
        if (_exceeded)
            return;
        _exceeded = true;
        _body = QByteArray();
        if (_reply->isFinished())
            return;
        // Aborted once control is back in the event loop: aborting from inside the
        // reply's own signal upsets Qt. Nothing more is read meanwhile, and the bounded
        // read buffer holds the network thread back.
        QTimer::singleShot(0, this, [reply = _reply] {
            if (reply && !reply->isFinished())
                reply->abort();
        });
    }

private:
    QPointer<QNetworkReply> _reply;
    qint64 _maxBytes;
    QByteArray _body;
    bool _exceeded = false;
    bool _pastTime = false;
};

Limit *limitOf(const QNetworkReply *reply)
{
    return reply ? static_cast<Limit *>(reply->property(kLimitProperty).value<QObject *>()) : nullptr;
}

} // namespace

void ReplyLimit::apply(QNetworkReply *reply, qint64 maxBytes, std::chrono::milliseconds maxTime)
{
    auto *limit = new Limit(reply, maxBytes);
    reply->setProperty(kLimitProperty, QVariant::fromValue<QObject *>(limit));
    reply->setReadBufferSize(kReadBufferBytes);
    limit->holdReadBufferSoon();
    QObject::connect(reply, &QNetworkReply::redirected, limit, &Limit::holdReadBufferSoon);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, limit, &Limit::checkDeclaredLength);
    QObject::connect(reply, &QNetworkReply::readyRead, limit, &Limit::readMore);
    // Connected before the owner's: what is left is read, and the bound checked, before the
    // owner hears of the end.
    QObject::connect(reply, &QNetworkReply::finished, limit, &Limit::readMore);
    if (maxTime > std::chrono::milliseconds::zero()) {
        auto *timer = new QTimer(limit);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, limit, &Limit::stopForTime);
        QObject::connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
        timer->start(maxTime);
    }
}

bool ReplyLimit::exceeded(const QNetworkReply *reply)
{
    const Limit *limit = limitOf(reply);
    return limit && limit->exceeded();
}

bool ReplyLimit::pastTimeBound(const QNetworkReply *reply)
{
    const Limit *limit = limitOf(reply);
    return limit && limit->pastTime();
}

QByteArray ReplyLimit::takeBody(QNetworkReply *reply)
{
    Limit *limit = limitOf(reply);
    return limit ? limit->take() : QByteArray();
}

} // namespace foundation

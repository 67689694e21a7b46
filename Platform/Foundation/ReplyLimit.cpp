#include "Platform/Foundation/ReplyLimit.h"

#include <QNetworkReply>
#include <QTimer>

namespace foundation {

namespace {

constexpr char kExceededProperty[] = "qm.replyLimitExceeded";

void stop(QNetworkReply *reply)
{
    if (reply->isFinished() || reply->property(kExceededProperty).toBool())
        return;
    reply->setProperty(kExceededProperty, true);
    // What was read so far is dropped with the abort.
    reply->abort();
}

} // namespace

void ReplyLimit::apply(QNetworkReply *reply, qint64 maxBytes, std::chrono::milliseconds maxTime)
{
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxBytes](qint64 received, qint64 total) {
                         if (received > maxBytes || total > maxBytes)
                             stop(reply);
                     });
    if (maxTime > std::chrono::milliseconds::zero()) {
        auto *timer = new QTimer(reply);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, reply, [reply] { stop(reply); });
        QObject::connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
        timer->start(maxTime);
    }
}

bool ReplyLimit::exceeded(const QNetworkReply *reply)
{
    return reply && reply->property(kExceededProperty).toBool();
}

} // namespace foundation

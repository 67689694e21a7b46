// Any bytes as the body of an HTTP reply of the gateway or the maker's API: the JSON
// decoding of the request queue, then every feature's reply models.
#include "fuzz/FuzzSupport.h"
#include "fuzz/ReplyModels.h"

#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Platform/Foundation/ModelMapper.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cstdio>
#include <cstdlib>

namespace {

// What the request queue hands its completion: an object, or a bare array under
// kArrayReplyKey for the requests that accept one; nothing for anything else.
std::optional<QJsonObject> decodeReply(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (document.isArray())
        return QJsonObject{{QLatin1String(core::network::RequestQueue::kArrayReplyKey), document.array()}};
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

// A 50 MB reply: a quote list of 200,000 rows, generated rather than stored so the
// corpus stays small. Run once at start: it must decode and map to the market-data
// message without a fault and without running out of memory.
void checkLargeReply()
{
    QByteArray body = "{\"Qid\":\"0\",\"Err\":0,\"Data\":{\"Id\":\"1\",\"RepDataQuoteDynaSingle\":[";
    const QByteArray row = "{\"Obj\":\"SH600000\",\"Data\":{\"ZuiXinJia\":10.12,\"ZhangFu\":1.5,"
                           "\"ChengJiaoLiang\":123456789,\"ShiJian\":1700000000,\"MingCheng\":\"\\u6d66\\u53d1\"},"
                           "\"Padding\":\"0123456789012345678901234567890123456789012345678901234567890123456789"
                           "0123456789012345678901234567890123\"},";
    while (body.size() < 50 * 1024 * 1024)
        body += row;
    body.chop(1);
    body += "]}}";

    QElapsedTimer timer;
    timer.start();
    const std::optional<QJsonObject> reply = decodeReply(body);
    if (!reply)
        std::abort();
    const qint64 decoded = timer.restart();
    const std::optional<core::realtime::MarketReplyRecord> message = foundation::mapModel<core::realtime::MarketReplyRecord>(*reply);
    if (!message || message->data().RepDataQuoteDynaSingle.size() < 200000)
        std::abort();
    // The client's mapping is the whole work a reply of this size meets in the app;
    // the every-model walk and its write-back checks are for the fuzzer's small inputs.
    std::fprintf(stderr, "gateway reply: a %lld-byte reply decoded in %lld ms, mapped in %lld ms\n",
                 static_cast<long long>(body.size()), static_cast<long long>(decoded),
                 static_cast<long long>(timer.elapsed()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qmfuzz::start();
    if (qgetenv("QM_FUZZ_SKIP_LARGE") != "1")
        checkLargeReply();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QJsonObject> reply = decodeReply(qmfuzz::bytes(data, size));
    if (reply)
        qmfuzz::mapThroughEveryModel(*reply);
    return 0;
}

#include "Classes/Core/RealTime/RankingReplyDecoder.h"

#include "Classes/Core/RealTime/QuoteReplyReader.h"

#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Platform/Foundation/ModelMapper.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaObject>
#include <QRunnable>
#include <QThread>

#include <limits>

namespace core::realtime {

struct RankingReplyDecoder::State {
    QHash<int, QList<StockQuoteRecord>> lastRows; // the rows last decoded per id
};

// What a finished job reaches on the receiver's thread, as long as the decoder lives.
struct RankingReplyDecoder::Hub {
    Done done;
    int pending = 0;
    QThreadPool *worker = nullptr; // the decoder's, alive as long as the hub is reachable
};

namespace {

qsizetype skipSpaces(QByteArrayView bytes, qsizetype at)
{
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\n' || bytes[at] == '\r'))
        ++at;
    return at;
}

// Digits after optional spaces and a sign, as the client reads its ids; nothing
// when there are no digits. Stops at the first other character.
std::optional<int> leadingDigits(QByteArrayView text)
{
    qsizetype i = skipSpaces(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    qint64 value = 0;
    const qsizetype first = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    if (i == first)
        return std::nullopt;
    return int(negative ? -value : value);
}

// The rows of `message` against those last decoded for the same id.
void attachRowChanges(MarketReplyRecord &message, int qid, QHash<int, QList<StockQuoteRecord>> &last)
{
    if (!message.Data) {
        last.remove(qid);
        return;
    }
    const QList<StockQuoteRecord> &rows = std::as_const(message.Data->RepDataStkData);
    auto changes = std::make_shared<StockRowChanges>();
    changes->previous = last.value(qid);
    const QList<StockQuoteRecord> &previous = std::as_const(changes->previous);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i >= previous.size() || !rows.at(i).sameValues(previous.at(i)))
            changes->changed.append(int(i));
    }
    last.insert(qid, rows);
    message.stockRowChanges = std::move(changes);
}

} // namespace

RankingReplyDecoder::RankingReplyDecoder(QObject *receiver, Done done)
    : _receiver(receiver)
    , _hub(std::make_shared<Hub>())
    , _state(std::make_shared<State>())
{
    _pool.setMaxThreadCount(1);
    _pool.setThreadPriority(QThread::LowPriority);
    _pool.setObjectName(QStringLiteral("RankingReplyDecoder"));
    _hub->done = std::move(done);
    _hub->worker = &_pool;
}

RankingReplyDecoder::~RankingReplyDecoder()
{
    _pool.clear();
    _pool.waitForDone();
}

bool RankingReplyDecoder::decodesQid(int qid)
{
    return qid == qidValue(MarketRequestId::AllZhangFu) || qid == qidValue(MarketRequestId::All5MinZhangFu);
}

bool RankingReplyDecoder::readsOffThread(int qid)
{
    return decodesQid(qid) || qid == qidValue(MarketRequestId::Portfolio);
}

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isScalarEnd(char c)
{
    return c == ',' || c == '}' || isSpace(c);
}

// The value of a top-level "Qid": a text of plain characters read up to its first
// non-digit, or a plain integer. Nothing for anything else.
std::optional<int> qidOf(QByteArrayView value, bool isText)
{
    if (isText)
        return value.contains('\\') ? std::nullopt : leadingDigits(value);
    qsizetype i = value.startsWith('-') ? 1 : 0;
    if (i == value.size())
        return std::nullopt;
    for (; i < value.size(); ++i) {
        if (value[i] < '0' || value[i] > '9')
            return std::nullopt;
    }
    return leadingDigits(value);
}

// The members of the top-level object read from either end, as far as the first member
// whose value is an object or an array: those hold the rows, and are never entered. The
// gateway's replies carry their "Qid" among these short members (first, or last when
// their keys are in order), so a reply of any size is read in a few dozen bytes.
class TopLevelMembers {
public:
    explicit TopLevelMembers(QByteArrayView bytes)
        : _bytes(bytes)
    {
    }

    // False when the bytes are not what a JSON object's members look like here.
    bool read()
    {
        bool whole = false;
        return readFromStart(whole) && (whole || readFromEnd());
    }

    int qidCount = 0;
    QByteArrayView qidValue;
    bool qidIsText = false;

private:
    void member(QByteArrayView key, QByteArrayView value, bool isText)
    {
        if (key != "Qid")
            return;
        ++qidCount;
        qidValue = value;
        qidIsText = isText;
    }

    qsizetype skipForward(qsizetype at) const
    {
        while (at < _bytes.size() && isSpace(_bytes[at]))
            ++at;
        return at;
    }

    // Where the text opened at `open` closes; -1 when it does not.
    qsizetype textEnd(qsizetype open) const
    {
        for (qsizetype at = open + 1; at < _bytes.size(); ++at) {
            if (_bytes[at] == '\\')
                ++at;
            else if (_bytes[at] == '"')
                return at;
        }
        return -1;
    }

    bool readFromStart(bool &whole)
    {
        qsizetype at = skipForward(0);
        if (at >= _bytes.size() || _bytes[at] != '{')
            return false;
        at = skipForward(at + 1);
        if (at < _bytes.size() && _bytes[at] == '}') {
            whole = true;
            return true;
        }
        for (;;) {
            if (at >= _bytes.size() || _bytes[at] != '"')
                return false;
            const qsizetype keyEnd = textEnd(at);
            if (keyEnd < 0)
                return false;
            const QByteArrayView key = _bytes.sliced(at + 1, keyEnd - at - 1);
            at = skipForward(keyEnd + 1);
            if (at >= _bytes.size() || _bytes[at] != ':')
                return false;
            at = skipForward(at + 1);
            if (at >= _bytes.size())
                return false;
            if (_bytes[at] == '{' || _bytes[at] == '[')
                return true; // the rest is read from the end
            if (_bytes[at] == '"') {
                const qsizetype end = textEnd(at);
                if (end < 0)
                    return false;
                member(key, _bytes.sliced(at + 1, end - at - 1), true);
                at = end + 1;
            } else {
                const qsizetype begin = at;
                while (at < _bytes.size() && !isScalarEnd(_bytes[at]))
                    ++at;
                member(key, _bytes.sliced(begin, at - begin), false);
            }
            at = skipForward(at);
            if (at >= _bytes.size())
                return false;
            if (_bytes[at] == '}') {
                whole = true;
                return true;
            }
            if (_bytes[at] != ',')
                return false;
            at = skipForward(at + 1);
        }
    }

    qsizetype skipBackward(qsizetype at) const
    {
        while (at >= 0 && isSpace(_bytes[at]))
            --at;
        return at;
    }

    // Where the text that closes at `close` opens; -1 when it does not. A quotation mark
    // closes a text unless an odd number of backslashes stands before it.
    qsizetype textStart(qsizetype close) const
    {
        for (qsizetype at = close - 1; at >= 0; --at) {
            if (_bytes[at] != '"')
                continue;
            qsizetype slashes = 0;
            while (at - 1 - slashes >= 0 && _bytes[at - 1 - slashes] == '\\')
                ++slashes;
            if (slashes % 2 == 0)
                return at;
        }
        return -1;
    }

    bool readFromEnd()
    {
        qsizetype at = skipBackward(_bytes.size() - 1);
        if (at < 0 || _bytes[at] != '}')
            return false;
        at = skipBackward(at - 1);
        for (;;) {
            if (at < 0)
                return false;
            if (_bytes[at] == '}' || _bytes[at] == ']')
                return true; // the rest was read from the start
            QByteArrayView value;
            bool isText = false;
            if (_bytes[at] == '"') {
                const qsizetype open = textStart(at);
                if (open < 0)
                    return false;
                value = _bytes.sliced(open + 1, at - open - 1);
                isText = true;
                at = open - 1;
            } else {
                const qsizetype end = at;
                while (at >= 0 && _bytes[at] != ':' && !isSpace(_bytes[at]))
                    --at;
                value = _bytes.sliced(at + 1, end - at);
            }
            at = skipBackward(at);
            if (at < 0 || _bytes[at] != ':')
                return false;
            at = skipBackward(at - 1);
            if (at < 0 || _bytes[at] != '"')
                return false;
            const qsizetype open = textStart(at);
            if (open < 0)
                return false;
            member(_bytes.sliced(open + 1, at - open - 1), value, isText);
            at = skipBackward(open - 1);
            if (at < 0)
                return false;
            if (_bytes[at] == '{')
                return true;
            if (_bytes[at] != ',')
                return false;
            at = skipBackward(at - 1);
        }
    }

    QByteArrayView _bytes;
};

} // namespace

std::optional<int> RankingReplyDecoder::peekQid(QByteArrayView bytes)
{
    TopLevelMembers members(bytes);
    if (!members.read() || members.qidCount != 1)
        return std::nullopt;
    return qidOf(members.qidValue, members.qidIsText);
}

bool RankingReplyDecoder::busy() const
{
    return _hub->pending > 0;
}

void RankingReplyDecoder::post(std::function<Result(State &)> job)
{
    ++_hub->pending;
    // The worker holds the hub weakly and never touches it: only the posted call,
    // on the receiver's thread, does.
    _pool.start([state = _state, job = std::move(job), receiver = _receiver, hub = std::weak_ptr<Hub>(_hub)] {
        Result result = job(*state);
        QMetaObject::invokeMethod(
            receiver,
            [hub, result = std::move(result)]() mutable {
                if (const std::shared_ptr<Hub> live = hub.lock()) {
                    --live->pending;
                    live->done(result);
                    // A large reply and the rows it replaced are thousands of small blocks:
                    // freed on the worker, not between two frames of the main thread.
                    live->worker->start([spent = std::move(result)]() mutable { Result gone = std::move(spent); });
                }
            },
            Qt::QueuedConnection);
    });
}

void RankingReplyDecoder::decode(const QByteArray &bytes)
{
    post([bytes](State &state) {
        Result result;
        if (std::optional<MarketReplyRecord> read = QuoteReplyReader::read(bytes)) {
            result.bytes = bytes;
            result.message = std::move(read);
        } else {
            QJsonParseError error{};
            const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
            if (error.error == QJsonParseError::NoError && document.isObject()) {
                result.reply = document.object();
                result.message = foundation::mapModel<MarketReplyRecord>(result.reply);
            }
        }
        if (result.message) {
            const std::optional<int> qid = leadingDigits(result.message->Qid.toLatin1());
            if (qid && decodesQid(*qid))
                attachRowChanges(*result.message, *qid, state.lastRows);
        }
        return result;
    });
}

void RankingReplyDecoder::pass(Result result)
{
    post([result = std::move(result)](State &) { return result; });
}

void RankingReplyDecoder::forget(int qid)
{
    // Behind the replies already given, so none of them is compared with nothing.
    _pool.start([state = _state, qid] { state->lastRows.remove(qid); });
}

} // namespace core::realtime

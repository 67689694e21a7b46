/*
 * Reads one gateway quote reply from raw bytes in a single forward pass, without building a JSON
 * document. It fills a MarketReplyRecord whose Data holds quote records built through
 * StockQuoteBuilder. ReplyCursor supplies the tokens: texts, numbers, literals, and whole values
 * that are skipped. readRecord, readRecords and readData read the nested levels, and read drives
 * the outer object. Unknown keys are skipped at the top and inside each record but fail the read
 * inside Data. A malformed byte, a repeated known key or trailing content also makes read return
 * nothing, so a caller gets either a whole reply or none.
 */
#include "Classes/Core/RealTime/QuoteReplyReader.h"

#include "Classes/Core/RealTime/StockQuoteBuilder.h"

#include <QJsonValue>

#include <bitset>
#include <charconv>
#include <cmath>

namespace core::realtime {

namespace {

// Objects or arrays nested deeper than this inside a skipped value fail the read rather than
// deepen the recursion further.
constexpr int kMaxSkipDepth = 64;

// Texts stay QStrings so a record's text field can be moved into the builder without first being
// wrapped in a QJsonValue.
struct JsonScalar {
    bool isText = false;
    QString text;      // a text
    QJsonValue value;  // anything else
    [[nodiscard]] QJsonValue asValue() const { return isText ? QJsonValue(text) : value; }
};

// One pass over the bytes. Every reader returns false on anything it does not take,
// and the whole read then gives nothing.
class ReplyCursor {
public:
    explicit ReplyCursor(QByteArrayView bytes)
        : _at(bytes.data())
        , _end(bytes.data() + bytes.size())
    {
    }

    // Whitespace is skipped first, so every reader accepts spaces before a token; at the end of
    // the bytes, '\0' matches no token a reader asks for.
    char peek()
    {
        skipSpaces();
        return _at < _end ? *_at : '\0';
    }

    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++_at;
        return true;
    }

    bool atEnd()
    {
        skipSpaces();
        return _at == _end;
    }

    // A text's bytes, its escapes resolved into `scratch` when it has any.
    bool text(QByteArrayView &out, QByteArray &scratch)
    {
        if (!take('"'))
            return false;
        const char *begin = _at;
        bool escaped = false;
        while (_at < _end) {
            const auto c = uchar(*_at);
            if (c == '"') {
                out = QByteArrayView(begin, _at - begin);
                ++_at;
                return !escaped || unescape(out, scratch);
            }
            if (c == '\\') {
                if (_at + 1 >= _end || !isSimpleEscape(_at[1]))
                    return false;
                escaped = true;
                _at += 2;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                ++_at;
            } else if (!skipUtf8()) {
                return false;
            }
        }
        return false;
    }

    // A JSON number as the parser keeps it: a whole number that fits 64 bits as an
    // integer, anything else as a finite double.
    bool number(QJsonValue &out)
    {
        // JSON's number grammar: no leading '+' and no leading zeros. "01" reads as 0 and leaves
        // "1" for the caller to reject. "12" gives the integer 12, and "1.5e3" gives the double
        // 1500.
        skipSpaces();
        const char *begin = _at;
        if (_at < _end && *_at == '-')
            ++_at;
        if (_at >= _end || !isDigit(*_at))
            return false;
        if (*_at == '0')
            ++_at;
        else
            skipDigits();
        bool whole = true;
        if (_at < _end && *_at == '.') {
            ++_at;
            if (_at >= _end || !isDigit(*_at))
                return false;
            skipDigits();
            whole = false;
        }
        if (_at < _end && (*_at == 'e' || *_at == 'E')) {
            ++_at;
            if (_at < _end && (*_at == '+' || *_at == '-'))
                ++_at;
            if (_at >= _end || !isDigit(*_at))
                return false;
            skipDigits();
            whole = false;
        }
        if (whole) {
            if (_at - begin == 2 && begin[0] == '-' && begin[1] == '0')
                return false; // the parser's own business
            qint64 integer = 0;
            // A whole number beyond qint64, such as 9223372036854775808, makes from_chars fail,
            // and with it the read.
            const auto result = std::from_chars(begin, _at, integer);
            if (result.ec != std::errc() || result.ptr != _at)
                return false;
            out = QJsonValue(integer);
            return true;
        }
        double value = 0;
        const auto result = std::from_chars(begin, _at, value);
        // "1e400" is out of range for a double, so from_chars reports an error and the read fails.
        if (result.ec != std::errc() || result.ptr != _at || !std::isfinite(value))
            return false;
        out = QJsonValue(value);
        return true;
    }

    // true, false or null.
    bool literal(QJsonValue &out)
    {
        skipSpaces();
        // Exact bytes only: "nul" at the end fails, while "nullx" reads null and leaves 'x' for
        // the caller to reject.
        const auto word = [this](QByteArrayView text) {
            if (_end - _at < text.size() || QByteArrayView(_at, text.size()) != text)
                return false;
            _at += text.size();
            return true;
        };
        if (word("true"))
            out = QJsonValue(true);
        else if (word("false"))
            out = QJsonValue(false);
        else if (word("null"))
            out = QJsonValue(QJsonValue::Null);
        else
            return false;
        return true;
    }

    // A scalar: a text (kept as a QString, not wrapped in a value), a number or a literal.
    bool scalar(JsonScalar &out)
    {
        if (peek() == '"') {
            QByteArrayView bytes;
            QByteArray scratch;
            if (!text(bytes, scratch))
                return false;
            out.isText = true;
            out.text = QString::fromUtf8(bytes);
            return true;
        }
        // Anything not opening a text or a literal goes to number, which rejects whatever is not a
        // number.
        return peek() == 't' || peek() == 'f' || peek() == 'n' ? literal(out.value) : number(out.value);
    }

    // A null, read; false (nothing read) for anything else.
    bool null()
    {
        // Nothing is consumed unless a literal is read, so a caller can try '{' or '[' next.
        if (peek() != 'n')
            return false;
        QJsonValue value;
        return literal(value) && value.isNull();
    }

    // Any value, read and dropped.
    bool skipValue(int depth = 0)
    {
        // Objects need text keys followed by ':'. Empty {} and [] are accepted, and a trailing
        // comma fails because a key or value must follow it.
        const char c = peek();
        if (c == '{' || c == '[') {
            if (depth >= kMaxSkipDepth)
                return false;
            const char close = c == '{' ? '}' : ']';
            ++_at;
            if (take(close))
                return true;
            do {
                if (c == '{') {
                    QByteArrayView key;
                    QByteArray scratch;
                    if (!text(key, scratch) || !take(':'))
                        return false;
                }
                if (!skipValue(depth + 1))
                    return false;
            } while (take(','));
            return take(close);
        }
        JsonScalar ignored;
        return scalar(ignored);
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isSimpleEscape(char c)
    {
        return c == '"' || c == '\\' || c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't';
    }

    void skipSpaces()
    {
        while (_at < _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t'))
            ++_at;
    }

    void skipDigits()
    {
        while (_at < _end && isDigit(*_at))
            ++_at;
    }

    // One well-formed UTF-8 sequence of two to four bytes: no overlong forms, no
    // surrogates, nothing past U+10FFFF.
    bool skipUtf8()
    {
        // Example: E2 82 AC gives 0x20AC and is accepted. ED A0 80 gives 0xD800, a surrogate, and
        // is rejected. Leads C0, C1 and F5–FF, as well as stray continuation bytes, fail before
        // any decoding.
        const auto lead = uchar(*_at);
        int extra = 0;
        char32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // The lead needs `extra` bytes after it; with fewer left, the text is cut short and fails.
        if (_end - _at <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            const auto next = uchar(_at[i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)))
            || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        _at += 1 + extra;
        return true;
    }

    static bool unescape(QByteArrayView &text, QByteArray &scratch)
    {
        scratch.clear();
        scratch.reserve(text.size());
        // text() has already checked that each backslash is followed by a simple escape, so
        // text[++i] stays in range. The output is never longer than the input, so the reserve
        // covers it.
        for (qsizetype i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '\\') {
                switch (text[++i]) {
                case 'b': c = '\b'; break;
                case 'f': c = '\f'; break;
                case 'n': c = '\n'; break;
                case 'r': c = '\r'; break;
                case 't': c = '\t'; break;
                default: c = text[i]; break; // '"', '\\' or '/'
                }
            }
            scratch.append(c);
        }
        text = scratch;
        return true;
    }

    const char *_at;
    const char *_end;
};

// One quote record: scalars only, each field at most once.
bool readRecord(ReplyCursor &in, StockQuoteRecord &record)
{
    if (!in.take('{'))
        return false;
    StockQuoteBuilder builder(record);
    if (!in.take('}')) {
        std::bitset<StockQuoteRecord::kFieldCount> seen;
        QByteArray scratch;
        do {
            QByteArrayView key;
            if (!in.text(key, scratch) || !in.take(':'))
                return false;
            // Keys unknown to the builder are skipped whole, even objects or arrays. A known field
            // must be a scalar and may appear only once.
            const int slot = StockQuoteBuilder::slotOf(QLatin1StringView(key));
            if (slot < 0) {
                if (!in.skipValue())
                    return false;
                continue;
            }
            if (seen.test(size_t(slot)))
                return false;
            seen.set(size_t(slot));
            JsonScalar value;
            if (!in.scalar(value))
                return false;
            // The builder may refuse a value, and a refused value fails the whole read.
            if (!(value.isText ? builder.takeText(slot, std::move(value.text)) : builder.take(slot, value.value)))
                return false;
        } while (in.take(','));
        if (!in.take('}'))
            return false;
    }
    // finish runs only for a record read to its closing brace, including an empty {}.
    builder.finish();
    return true;
}

bool readRecords(ReplyCursor &in, QList<StockQuoteRecord> &records)
{
    if (!in.take('['))
        return false;
    if (in.take(']'))
        return true;
    do {
        // The element is appended before it is read, so a failure leaves a partial record, but
        // read then discards the whole message.
        StockQuoteRecord &record = records.emplace_back();
        if (!readRecord(in, record))
            return false;
    } while (in.take(','));
    return in.take(']');
}

// A scalar through the mapper's converter of the member it goes to.
template <class T>
bool readScalar(ReplyCursor &in, T &out)
{
    JsonScalar value;
    // A scalar the converter refuses fails the read, like a malformed one.
    return in.scalar(value) && foundation::JsonConverter<T>::read(value.asValue(), out, 0);
}

// One bit per known key, so repeated keys are caught with a single unsigned per object.
enum SeenKeys : unsigned {
    kQid = 1,
    kErr = 2,
    kCounter = 4,
    kData = 8,
    kId = 16,
    kRows = 32,
};

bool once(unsigned &seen, SeenKeys key)
{
    if (seen & key)
        return false;
    seen |= key;
    return true;
}

// A null Data leaves none, and {} gives an empty record. A null RepDataStkData leaves the list
// empty. Any key besides Id and RepDataStkData fails, so replies of another shape give nothing.
bool readData(ReplyCursor &in, std::optional<MarketReplyDataRecord> &out)
{
    if (in.null()) {
        out.reset();
        return true;
    }
    if (!in.take('{'))
        return false;
    MarketReplyDataRecord &data = out.emplace();
    if (in.take('}'))
        return true;
    unsigned seen = 0;
    QByteArray scratch;
    do {
        QByteArrayView key;
        if (!in.text(key, scratch) || !in.take(':'))
            return false;
        if (key == "Id") {
            if (!once(seen, kId) || !readScalar(in, data.Id))
                return false;
        } else if (key == "RepDataStkData") {
            if (!once(seen, kRows))
                return false;
            if (!in.null() && !readRecords(in, data.RepDataStkData))
                return false;
        } else {
            return false; // another kind of reply
        }
    } while (in.take(','));
    return in.take('}');
}

} // namespace

// Example: {"Qid":3,"Data":{"RepDataStkData":[]}} gives Qid converted from 3 and a Data with an
// empty list. An empty {} gives a message with every member at its default.
std::optional<MarketReplyRecord> QuoteReplyReader::read(QByteArrayView bytes)
{
    ReplyCursor in(bytes);
    if (!in.take('{'))
        return std::nullopt;
    MarketReplyRecord message;
    if (!in.take('}')) {
        unsigned seen = 0;
        QByteArray scratch;
        do {
            QByteArrayView key;
            if (!in.text(key, scratch) || !in.take(':'))
                return std::nullopt;
            bool ok = true;
            if (key == "Qid")
                ok = once(seen, kQid) && readScalar(in, message.Qid);
            else if (key == "Err")
                ok = once(seen, kErr) && readScalar(in, message.Err);
            else if (key == "Counter")
                ok = once(seen, kCounter) && readScalar(in, message.Counter);
            else if (key == "Data")
                ok = once(seen, kData) && readData(in, message.Data);
            else
                ok = in.skipValue();
            if (!ok)
                return std::nullopt;
        } while (in.take(','));
        if (!in.take('}'))
            return std::nullopt;
    }
    // Only whitespace may follow the outer object; any other trailing byte fails the read.
    if (!in.atEnd())
        return std::nullopt;
    return message;
}

} // namespace core::realtime

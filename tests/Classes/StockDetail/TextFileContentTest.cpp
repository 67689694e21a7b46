// Inflating, decoding and the page of the text reader.
#include "Classes/StockDetail/TextFileContent.h"

#include "tools/gateway/DocumentRoutes.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Mixes two CJK characters, a euro sign, a character outside the Basic Multilingual Plane (a
// surrogate pair in QString) and a newline, so each round trip covers multi-byte and
// surrogate-pair text.
const QString kKnownText = QStringLiteral("中文€𠮷\n第二行");

TEST(TextFileContent, InflatesGzipAndZlibAndRefusesBrokenStreams)
{
    const QByteArray plain = kKnownText.toUtf8().repeated(200); // several inflate chunks' worth of input
    const QByteArray gzip = gateway::deflateBytes(plain, true);
    const QByteArray zlib = gateway::deflateBytes(plain, false);
    // These checks on the gzip magic bytes show that the true and false flags give different
    // framings, so the table below really covers both.
    ASSERT_TRUE(gzip.startsWith("\x1f\x8b"));
    ASSERT_FALSE(zlib.startsWith("\x1f\x8b"));

    struct Case {
        const char *name;
        QByteArray input;
        // nullopt means inflateTextFile must refuse the input; an empty QByteArray means success
        // with no text, so refusal and empty output stay distinct.
        std::optional<QByteArray> want;
    };
    // A valid gzip stream of nothing inflates to empty bytes, but no input at all is refused. Any
    // truncation, including losing only the last four trailer bytes, is refused, and so are extra
    // bytes after a complete stream, so a partial or padded file never passes as text.
    const Case cases[] = {
        {"gzip", gzip, plain},
        {"zlib", zlib, plain},
        {"empty stream of gzip", gateway::deflateBytes(QByteArray(), true), QByteArray()},
        {"no bytes at all", QByteArray(), std::nullopt},
        {"corrupt", QByteArray("\x1f\x8b\x08\x00", 4) + "not a deflate stream at all", std::nullopt},
        {"plain text", plain, std::nullopt},
        {"cut short", gzip.left(gzip.size() / 2), std::nullopt},
        {"cut before the gzip trailer", gzip.left(gzip.size() - 4), std::nullopt},
        {"bytes after the end", zlib + "tail", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stockdetail::inflateTextFile(c.input), c.want);
    }
}

TEST(TextFileContent, InflatingStopsAtTheSizeLimit)
{
    const QByteArray big(100000, 'a');
    const QByteArray zlib = gateway::deflateBytes(big, false);
    // The limit is inclusive: 100000 inflated bytes against a limit of 100000 pass, and at 99999
    // the whole result is refused rather than cut to the limit.
    EXPECT_EQ(stockdetail::inflateTextFile(zlib, 100000), big);
    EXPECT_EQ(stockdetail::inflateTextFile(zlib, 99999), std::nullopt);
}

TEST(TextFileContent, DecodesGB18030Exactly)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        std::optional<QString> want;
    };
    // A character cut at the end or an invalid sequence makes decodeGB18030 return nullopt instead
    // of replacement characters; empty input is not refused and decodes to an empty string.
    const Case cases[] = {
        {"two- and four-byte characters", QByteArray::fromHex("d6d0cec4a2e39534b2350a"), QStringLiteral("中文€𠮷\n")},
        {"ASCII", QByteArray("abc 123"), QStringLiteral("abc 123")},
        {"nothing", QByteArray(), QString()},
        {"a character cut at the end", QByteArray::fromHex("d6d0ce"), std::nullopt},
        {"an invalid sequence", QByteArray::fromHex("d6d0ff"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stockdetail::decodeGB18030(c.bytes), c.want);
    }
    // A round trip through the gateway's encoder checks that the decoder agrees with it on every
    // character of kKnownText.
    EXPECT_EQ(stockdetail::decodeGB18030(gateway::encodeGB18030(kKnownText)), kKnownText);
}

TEST(TextFileContent, PageShowsEveryPartAsText)
{
    // The arguments are title, source, time and body. Each is HTML-escaped, and the literal %1 in
    // the body checks that the body is not used as a QString::arg pattern.
    const QString page = stockdetail::textFilePage(QStringLiteral("<script>alert(1)</script>"), QStringLiteral("A&B"),
                                         QStringLiteral("2025-03-03 10:30"), QStringLiteral("x < y %1\n"));
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;</h1>")));
    EXPECT_TRUE(page.contains(QStringLiteral("来源:A&amp;B 2025-03-03 10:30</h5>")));
    EXPECT_TRUE(page.contains(QStringLiteral(">x &lt; y %1\n</span>")));
    // The heading opens the page, so nothing comes before the escaped title.
    EXPECT_TRUE(page.startsWith(QStringLiteral("<h1 style='color:#000;font-size:20px;font-weight:bold;' >")));
}

TEST(TextFileContent, TextFileAddressesHoldTheFragment)
{
    struct Case {
        const char *name;
        QString fragment; // null: the default
        QString address;
        bool want;
    };
    // With QUILLMERE_TEXT_FILE_FRAGMENT set, only addresses holding that fragment match, and the
    // gateway's default text-file address stops matching.
    const Case cases[] = {
        {"default fragment", QString(), "http://127.0.0.1:9/txt/news/SH600000/1.gz", true},
        {"a page", QString(), "http://127.0.0.1:9/m/news/SH600000/2", false},
        {"a set fragment", "txt.example", "http://txt.example.com/a/1.txt", true},
        {"the default no longer counts", "txt.example", "http://127.0.0.1:9/txt/news/SH600000/1.gz", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // isNull rather than isEmpty tells "unset" apart from an empty value. The variable is read
        // at each call, because the cases change it inside one loop.
        if (c.fragment.isNull())
            qunsetenv("QUILLMERE_TEXT_FILE_FRAGMENT");
        else
            qputenv("QUILLMERE_TEXT_FILE_FRAGMENT", c.fragment.toUtf8());
        EXPECT_EQ(stockdetail::isTextFileAddress(c.address), c.want);
    }
    // Unset after the loop, so later tests see the default fragment.
    qunsetenv("QUILLMERE_TEXT_FILE_FRAGMENT");
}

} // namespace

// The check program that reads every downloaded PDF before the app does: what it finds and
// refuses, its deadline, and the app's read of its answer.
#include "Classes/StockDetail/PdfCheck.h"
#include "Platform/Foundation/TestHooks.h"

#include "tests/support/LoggedMessages.h"
#include "tools/gateway/DocumentRoutes.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;
using stockdetail::PdfCheck;
using stockdetail::PdfCheckRun;
using stockdetail::PdfRefusal;

constexpr int kWaitMs = 20000;

// Runs the program on `data` and waits for its answer.
std::optional<PdfCheck> runCheck(const QByteArray &data, const QString &keyword,
                                 std::chrono::milliseconds deadline = PdfCheckRun::kDeadline)
{
    PdfCheckRun run;
    std::optional<PdfCheck> answer;
    int answers = 0;
    QObject::connect(&run, &PdfCheckRun::finished, &run, [&](const PdfCheck &check) {
        answer = check;
        ++answers;
    });
    run.start(data, keyword, deadline);
    if (!QTest::qWaitFor([&] { return answer.has_value(); }, kWaitMs))
        return std::nullopt;
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(run.isRunning());
    return answer;
}

TEST(PdfCheckTest, TheProgramReadsBoundsAndCountsTheKeyword)
{
    struct Case {
        const char *name;
        QByteArray data;
        QString keyword;
        PdfRefusal want;
        int pages;
        int matches;
    };
    // Each page of a sized document draws its bands numbered 1, 2, ...: an A4 page has
    // bands "1" and "2" and part of "3" (so "1" once), a page 1 x 14,400 points tall 9,600.
    const Case cases[] = {
        {"two A4 pages, keyword on each", gateway::sizedPdf(595, 842, 2), QStringLiteral("1"), PdfRefusal::None, 2, 2},
        {"no keyword finds nothing", gateway::sizedPdf(595, 842, 2), QString(), PdfRefusal::None, 2, 0},
        {"an absent keyword", gateway::sizedPdf(595, 842, 1), QStringLiteral("白酒"), PdfRefusal::None, 1, 0},
        {"the most pages", gateway::sizedPdf(100, 100, 1000), QString(), PdfRefusal::None, 1000, 0},
        {"one page more", gateway::sizedPdf(100, 100, 1001), QString(), PdfRefusal::TooManyPages, 0, 0},
        {"two pages of 1 x 14,400", gateway::sizedPdf(1, 14400, 2), QString(), PdfRefusal::TooLong, 0, 0},
        {"no PDF", QByteArrayLiteral("<html>no pdf</html>"), QString(), PdfRefusal::NotPdf, 0, 0},
        {"nothing", QByteArray(), QString(), PdfRefusal::NotPdf, 0, 0},
        {"cut off after its header", gateway::sizedPdf(595, 842, 2).left(40), QString(), PdfRefusal::NotPdf, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PdfCheck> check = runCheck(c.data, c.keyword);
        ASSERT_TRUE(check.has_value()) << "the program answers";
        EXPECT_EQ(check->refusal, c.want) << stockdetail::pdfRefusalText(check->refusal);
        EXPECT_EQ(check->pageSizes.size(), c.pages);
        EXPECT_EQ(check->matchCount, c.matches);
        if (c.want == PdfRefusal::None) {
            EXPECT_EQ(check->pageSizes.value(0), QSizeF(c.data.contains("595.00 842.00") ? 595 : 100,
                                                       c.data.contains("595.00 842.00") ? 842 : 100));
            ASSERT_EQ(check->matches.size(), c.pages);
            qsizetype rects = 0;
            for (const QList<QRectF> &page : check->matches)
                rects += page.size();
            EXPECT_GE(rects, c.matches) << "every match has its rectangle";
        }
    }
}

TEST(PdfCheckTest, ADocumentThePdfLibraryNeverEndsReadingIsGivenUpAtTheDeadline)
{
    // Its page tree lists itself among its kids: read in the app's own process, the
    // library would hold the app for good.
    const qmtest::LoggedMessages warnings({}, qmtest::LoggedMessages::Kinds::WarningsAndWorse);
    const std::optional<PdfCheck> check =
        runCheck(gateway::sizedPdf(595, 842, 2, gateway::PageTree::ListsItself), QStringLiteral("1"), 300ms);
    ASSERT_TRUE(check.has_value());
    EXPECT_EQ(check->refusal, PdfRefusal::TooSlow);
    EXPECT_TRUE(check->pageSizes.isEmpty());
    // The run, gone at once after its answer, leaves no program running behind it.
    EXPECT_FALSE(warnings.text().contains(QLatin1String("QProcess"))) << warnings.text().toStdString();
    EXPECT_EQ(foundation::TestHooks::pendingWork(foundation::TestHooks::kPendingPdfChecks), 0);

    // The next document is read as ever.
    const std::optional<PdfCheck> next = runCheck(gateway::sizedPdf(595, 842, 1), QString());
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->refusal, PdfRefusal::None);
}

TEST(PdfCheckTest, ARunDestroyedWhileTheProgramReadsEndsItAndNeverAnswers)
{
    auto run = std::make_unique<PdfCheckRun>();
    QSignalSpy finished(run.get(), &PdfCheckRun::finished);
    run->start(gateway::sizedPdf(595, 842, 2, gateway::PageTree::ListsItself), QString(), 60s);
    ASSERT_TRUE(run->isRunning());
    run.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
}

TEST(PdfCheckTest, TheAppReadsOnlyAWholeAnswerWithinTheBounds)
{
    PdfCheck good;
    good.refusal = PdfRefusal::None;
    good.pageSizes = {QSizeF(595, 842), QSizeF(595, 842)};
    good.matches = {{QRectF(10, 10, 20, 8)}, {}};
    good.matchCount = 1;
    const QByteArray answer = stockdetail::encodePdfCheck(good);
    const std::optional<PdfCheck> read = stockdetail::decodePdfCheck(answer);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->pageSizes, good.pageSizes);
    EXPECT_EQ(read->matches, good.matches);
    EXPECT_EQ(read->matchCount, 1);

    auto with = [&](auto change) {
        PdfCheck check = good;
        change(check);
        return stockdetail::encodePdfCheck(check);
    };
    struct Bad {
        const char *name;
        QByteArray answer;
    };
    const Bad bad[] = {
        {"cut short", answer.left(answer.size() - 3)},
        {"one byte more", answer + '\0'},
        {"another message", QByteArrayLiteral("qm-pdf-check-answer 2")},
        {"nothing", QByteArray()},
        {"no pages", with([](PdfCheck &c) { c.pageSizes.clear(); c.matches.clear(); })},
        {"matches for another page count", with([](PdfCheck &c) { c.matches.append(QList<QRectF>()); })},
        {"a page without a width", with([](PdfCheck &c) { c.pageSizes[1] = QSizeF(0, 842); })},
        {"pages too long", with([](PdfCheck &c) { c.pageSizes[1] = QSizeF(1, 30000); })},
        {"a negative count", with([](PdfCheck &c) { c.matchCount = -1; })},
        {"an unknown refusal", with([](PdfCheck &c) { c.refusal = PdfRefusal(99); })},
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_FALSE(stockdetail::decodePdfCheck(b.answer).has_value());
    }
}

} // namespace

// The check program that reads every downloaded PDF before the app does: what it finds and
// refuses, its bound on the library's work (not on the time it waits for a processor), what it
// tells as it goes, and the app's read of its answer.
#include "Classes/StockDetail/PdfCheck.h"
#include "Platform/Foundation/TestHooks.h"

#include "tests/support/LoggedMessages.h"
#include "tests/support/LongReport.h"
#include "tests/support/ReaderTestSupport.h"
#include "tools/gateway/DocumentRoutes.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;
using stockdetail::PdfCheck;
using stockdetail::PdfCheckRun;
using stockdetail::PdfRefusal;

// A long report's check takes tens of seconds on a loaded machine.
constexpr int kWaitMs = 120000;

// Runs the program on `data` and waits for its answer.
std::optional<PdfCheck> runCheck(const QByteArray &data, const QString &keyword,
                                 std::chrono::milliseconds stepCpuTime = PdfCheckRun::kStepCpuTime)
{
    PdfCheckRun run;
    std::optional<PdfCheck> answer;
    int answers = 0;
    QObject::connect(&run, &PdfCheckRun::finished, &run, [&](const PdfCheck &check) {
        answer = check;
        ++answers;
    });
    run.start(data, keyword, stepCpuTime);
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

TEST(PdfCheckTest, ADocumentThePdfLibraryNeverEndsReadingIsGivenUpAtItsCpuBound)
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

// The answer as it comes, in pieces of any size: the pages' sizes first, then each page in
// order, then the end; anything else breaks the read for good.
TEST(PdfCheckTest, TheAppReadsTheAnswerFrameByFrameAndOnlyInOrder)
{
    const QList<QSizeF> sizes = {QSizeF(595, 842), QSizeF(595, 842), QSizeF(595, 842)};
    const QByteArray start = stockdetail::pdfCheckAnswerStart();
    const QByteArray sized = stockdetail::pdfCheckSizesFrame(sizes);
    const QByteArray page0 = stockdetail::pdfCheckPageFrame(0, {QRectF(1, 2, 3, 4)}, 2);
    const QByteArray page1 = stockdetail::pdfCheckPageFrame(1, {}, 0);
    const QByteArray page2 = stockdetail::pdfCheckPageFrame(2, {QRectF(5, 6, 7, 8)}, 1);
    const QByteArray passed = stockdetail::pdfCheckEndFrame(PdfRefusal::None);
    const QByteArray whole = start + sized + page0 + page1 + page2 + passed;

    // Byte by byte: the read knows each step once its frame is whole.
    stockdetail::PdfCheckAnswer answer;
    QList<int> checkedAt;
    bool sizedBeforeAnyPage = true;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        ASSERT_TRUE(answer.read(whole.mid(i, 1))) << "at byte " << i;
        if (checkedAt.isEmpty() || checkedAt.last() != answer.pagesChecked())
            checkedAt.append(answer.pagesChecked());
        sizedBeforeAnyPage = sizedBeforeAnyPage && (answer.sized() || answer.pagesChecked() == 0);
        EXPECT_EQ(answer.ended(), i == whole.size() - 1);
    }
    EXPECT_EQ(checkedAt, QList<int>({0, 1, 2, 3}));
    EXPECT_TRUE(sizedBeforeAnyPage);
    EXPECT_EQ(answer.check().refusal, PdfRefusal::None);
    EXPECT_EQ(answer.check().pageSizes, sizes);
    EXPECT_EQ(answer.check().matchCount, 3);
    EXPECT_EQ(answer.check().matches.value(2), QList<QRectF>{QRectF(5, 6, 7, 8)});

    // A refusal after pages were checked: nothing of them stays.
    const std::optional<PdfCheck> late =
        stockdetail::decodePdfCheck(start + sized + page0 + stockdetail::pdfCheckEndFrame(PdfRefusal::TooSlow));
    ASSERT_TRUE(late.has_value());
    EXPECT_EQ(late->refusal, PdfRefusal::TooSlow);
    EXPECT_TRUE(late->pageSizes.isEmpty());

    struct Bad {
        const char *name;
        QByteArray answer;
    };
    const Bad bad[] = {
        {"a page before the sizes", start + page0 + sized + page1 + page2 + passed},
        {"a page skipped", start + sized + page0 + page2 + page1 + passed},
        {"a page twice", start + sized + page0 + page0 + page1 + page2 + passed},
        {"a page past the last", start + sized + page0 + page1 + page2 + stockdetail::pdfCheckPageFrame(3, {}, 0) + passed},
        {"passed before every page is checked", start + sized + page0 + page1 + passed},
        {"sizes twice", start + sized + sized + page0 + page1 + page2 + passed},
        {"a negative count on a page", start + sized + stockdetail::pdfCheckPageFrame(0, {}, -1)},
        {"a frame after the end", whole + page0},
        {"no start", sized + page0 + page1 + page2 + passed},
        {"a frame longer than any answer", start + QByteArray("\xff\xff\xff\xff", 4)},
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.name);
        stockdetail::PdfCheckAnswer read;
        EXPECT_FALSE(read.read(b.answer) && read.ended());
        EXPECT_FALSE(stockdetail::decodePdfCheck(b.answer).has_value());
    }
    stockdetail::PdfCheckAnswer broken;
    EXPECT_FALSE(broken.read(start + page0));
    EXPECT_FALSE(broken.read(sized)) << "broken for good";
}

// A long report written like a real one: the program tells its pages' sizes, then its pages one
// by one, long before its end; every page is checked and the keyword counted.
TEST(PdfCheckTest, ALongReportIsToldPageByPageAndPassesWhole)
{
    constexpr int kPages = 300;
    const QByteArray report = qmtest::longReportPdf(kPages);
    PdfCheckRun run;
    std::optional<PdfCheck> answer;
    QList<QSizeF> sizes;
    QList<int> progress;
    bool sizedFirst = true;
    QObject::connect(&run, &PdfCheckRun::sized, &run, [&](const QList<QSizeF> &told) {
        sizedFirst = progress.isEmpty();
        sizes = told;
    });
    QObject::connect(&run, &PdfCheckRun::pagesChecked, &run, [&](int pages) { progress.append(pages); });
    QObject::connect(&run, &PdfCheckRun::finished, &run, [&](const PdfCheck &check) { answer = check; });
    run.start(report, QString::fromUtf8(qmtest::kLongReportWord));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, kWaitMs));

    EXPECT_EQ(answer->refusal, PdfRefusal::None) << stockdetail::pdfRefusalText(answer->refusal);
    ASSERT_EQ(answer->pageSizes.size(), kPages);
    EXPECT_NEAR(answer->pageSizes.at(0).width(), 595.3, 0.5);
    EXPECT_NEAR(answer->pageSizes.at(0).height(), 841.9, 0.5);
    EXPECT_EQ(answer->matchCount, kPages * qmtest::kLongReportWordPerPage);
    EXPECT_TRUE(sizedFirst);
    EXPECT_EQ(sizes, answer->pageSizes);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_GT(progress.size(), 1) << "told as it goes, not all at its end";
    EXPECT_TRUE(std::is_sorted(progress.cbegin(), progress.cend()));
    EXPECT_EQ(progress.last(), kPages);
}

// The bound counts the library's work: a check held off the processor far longer than its
// bound (as on a machine busy with other work) still passes; one that works past it does not.
TEST(PdfCheckTest, TimeWithoutAProcessorDoesNotCountAgainstTheCheck)
{
    constexpr auto kStepCpu = 1000ms;
    const QByteArray report = qmtest::longReportPdf(200);
    PdfCheckRun run;
    std::optional<PdfCheck> answer;
    bool stopped = false;
    QElapsedTimer stoppedFor;
    QObject::connect(&run, &PdfCheckRun::sized, &run, [&] {
        // Held off the processor right after its first step.
        const QList<qint64> programs = stockdetail_test::pdfCheckPrograms();
        ASSERT_EQ(programs.size(), 1);
        ASSERT_EQ(::kill(pid_t(programs.first()), SIGSTOP), 0);
        stopped = true;
        stoppedFor.start();
    });
    QObject::connect(&run, &PdfCheckRun::finished, &run, [&](const PdfCheck &check) { answer = check; });
    run.start(report, QString(), kStepCpu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped || answer.has_value(); }, kWaitMs));
    ASSERT_TRUE(stopped);
    // Three step bounds of wall time pass with the program stopped.
    static_cast<void>(
        QTest::qWaitFor([&] { return answer.has_value() || stoppedFor.elapsed() > 3 * kStepCpu.count(); }, kWaitMs));
    ASSERT_FALSE(answer.has_value()) << "refused while it did no work: " << stockdetail::pdfRefusalText(answer->refusal);
    for (const qint64 pid : stockdetail_test::pdfCheckPrograms())
        ::kill(pid_t(pid), SIGCONT);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, kWaitMs));
    EXPECT_EQ(answer->refusal, PdfRefusal::None) << stockdetail::pdfRefusalText(answer->refusal);
    EXPECT_EQ(answer->pageSizes.size(), 200);
}

// The program ended from outside (as a crash of the library ends it) after it told pages: the
// document is refused all the same.
TEST(PdfCheckTest, AProgramThatDiesAfterItsFirstPagesRefusesTheDocument)
{
    PdfCheckRun run;
    std::optional<PdfCheck> answer;
    int told = 0;
    QObject::connect(&run, &PdfCheckRun::pagesChecked, &run, [&](int pages) {
        if (told == 0) {
            for (const qint64 pid : stockdetail_test::pdfCheckPrograms())
                ::kill(pid_t(pid), SIGKILL);
        }
        told = pages;
    });
    QObject::connect(&run, &PdfCheckRun::finished, &run, [&](const PdfCheck &check) { answer = check; });
    run.start(qmtest::longReportPdf(200), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, kWaitMs));
    EXPECT_GT(told, 0);
    EXPECT_EQ(answer->refusal, PdfRefusal::Unreadable);
    EXPECT_TRUE(answer->pageSizes.isEmpty());
}

} // namespace

// The check program that reads every downloaded PDF before the app does: what it finds and
// refuses, its bound on the library's work (not on the time it waits for a processor), what it
// tells as it goes, and the app's read of its answer.
#include "Classes/StockDetail/PdfCheck.h"
#include "Platform/Foundation/TestHooks.h"

#include "tests/support/LoggedMessages.h"
#include "tests/support/LongReport.h"
#include "tests/support/ReaderTestSupport.h"
#include "tools/gateway/DocumentRoutes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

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

// Whether process `pid` is gone (reaped, or ended and not yet reaped).
bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    const qsizetype close = fields.lastIndexOf(')');
    return close >= 0 && fields.mid(close + 2, 1) == "Z";
}

// The real check program behind a script of the same name, found before it while this lives:
// the script starts a child (a sleep that would outlive it), runs the program on its own input
// and answer, then does `after`. Process ids of the script and its child are in files.
class ProgramBehindAScript {
public:
    explicit ProgramBehindAScript(const QString &after)
    {
        QString real;
        for (const QString &candidate : PdfCheckRun::programCandidates()) {
            if (real.isEmpty() && QFileInfo(candidate).isExecutable())
                real = candidate;
        }
        EXPECT_FALSE(real.isEmpty()) << "no check program";
        QFile script(_dir.filePath(QStringLiteral("quillmere-pdf-check")));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "echo $$ > '%1/script'\n"
                                    "sleep 600 &\n"
                                    "echo $! > '%1/child'\n"
                                    "'%2'\n"
                                    "%3\n")
                         .arg(_dir.path(), real, after)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCoreApplication::addLibraryPath(_dir.path());
    }
    ~ProgramBehindAScript()
    {
        QCoreApplication::removeLibraryPath(_dir.path());
        // What a failed case left behind.
        for (const qint64 pid : {scriptPid(), childPid()}) {
            if (pid > 0 && !processGone(pid))
                ::kill(pid_t(pid), SIGKILL);
        }
    }
    ProgramBehindAScript(const ProgramBehindAScript &) = delete;
    ProgramBehindAScript &operator=(const ProgramBehindAScript &) = delete;

    [[nodiscard]] qint64 scriptPid() const { return pidIn(QStringLiteral("script")); }
    [[nodiscard]] qint64 childPid() const { return pidIn(QStringLiteral("child")); }

private:
    [[nodiscard]] qint64 pidIn(const QString &name) const
    {
        QFile file(_dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }

    QTemporaryDir _dir;
};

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

// Where the system tells no CPU time of the program (no /proc), its wall time bounds it, and the
// log says which clock did.
TEST(PdfCheckTest, ADocumentThePdfLibraryNeverEndsReadingIsGivenUpAtItsCpuBound)
{
    struct Case {
        const char *name;
        bool cpuTimeHidden;
        const char *clock;
        const char *otherClock;
    };
    const Case cases[] = {
        {"CPU time told", false, "of CPU time", "wall time"},
        {"no CPU time told", true, "of wall time", "of CPU time"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        foundation::TestHooks::setProcessCpuTimeHidden(c.cpuTimeHidden);
        const auto shown = qScopeGuard([] { foundation::TestHooks::setProcessCpuTimeHidden(false); });
        // Its page tree lists itself among its kids: read in the app's own process, the
        // library would hold the app for good.
        const qmtest::LoggedMessages warnings({}, qmtest::LoggedMessages::Kinds::WarningsAndWorse);
        const std::optional<PdfCheck> check =
            runCheck(gateway::sizedPdf(595, 842, 2, gateway::PageTree::ListsItself), QStringLiteral("1"), 300ms);
        ASSERT_TRUE(check.has_value());
        EXPECT_EQ(check->refusal, PdfRefusal::TooSlow);
        EXPECT_TRUE(check->pageSizes.isEmpty());
        const std::string log = warnings.text().toStdString();
        EXPECT_TRUE(warnings.text().contains(QLatin1String("reading took more than its 300 ms ") + QLatin1String(c.clock)))
            << log;
        EXPECT_FALSE(warnings.text().contains(QLatin1String(c.otherClock))) << log;
        // The run, gone at once after its answer, leaves no program running behind it.
        EXPECT_FALSE(warnings.text().contains(QLatin1String("QProcess"))) << log;
        EXPECT_EQ(foundation::TestHooks::pendingWork(foundation::TestHooks::kPendingPdfChecks), 0);

        // The next document is read as ever.
        const std::optional<PdfCheck> next = runCheck(gateway::sizedPdf(595, 842, 1), QString());
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->refusal, PdfRefusal::None);
    }
}

// The check ends with the program's whole answer: a program that lingers after it (asleep, or
// still working) is ended, not waited for or refused at a bound, and its whole process group
// with it, also a child it left behind when it ended by itself.
TEST(PdfCheckTest, AWholeAnswerEndsTheCheckAndTheProgramsGroupGoesWithIt)
{
    struct Case {
        const char *name;
        QString after;
    };
    const Case cases[] = {
        {"sleeps after its answer", QStringLiteral("exec sleep 600")},
        {"works after its answer", QStringLiteral("while :; do :; done")},
        {"ends, its child left", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qmtest::LoggedMessages warnings({}, qmtest::LoggedMessages::Kinds::WarningsAndWorse);
        const ProgramBehindAScript program(c.after);
        // A bound the program's work after its answer would pass soon.
        const std::optional<PdfCheck> check = runCheck(gateway::sizedPdf(595, 842, 2), QStringLiteral("1"), 1000ms);
        ASSERT_TRUE(check.has_value());
        EXPECT_EQ(check->refusal, PdfRefusal::None) << stockdetail::pdfRefusalText(check->refusal) << "\n"
                                                    << warnings.text().toStdString();
        EXPECT_EQ(check->pageSizes.size(), 2);
        EXPECT_EQ(check->matchCount, 2);
        ASSERT_GT(program.scriptPid(), 0);
        ASSERT_GT(program.childPid(), 0);
        EXPECT_TRUE(processGone(program.scriptPid()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return processGone(program.childPid()); }, kWaitMs))
            << "the program's child outlived the check";
    }
}

// The program, and the child it started, go with the run.
TEST(PdfCheckTest, ARunDestroyedWhileTheProgramReadsEndsItAndNeverAnswers)
{
    const ProgramBehindAScript program{QString()};
    auto run = std::make_unique<PdfCheckRun>();
    QSignalSpy finished(run.get(), &PdfCheckRun::finished);
    run->start(gateway::sizedPdf(595, 842, 2, gateway::PageTree::ListsItself), QString(), 60s);
    ASSERT_TRUE(run->isRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.childPid() > 0; }, kWaitMs));
    run.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(processGone(program.scriptPid()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return processGone(program.childPid()); }, kWaitMs))
        << "the program's child outlived the run";
}

// Run by the case below in a program of its own (QM_PDF_CHECK_EXIT_CHILD set): starts a check
// that never ends by itself, tells its program's id, and waits to be killed.
TEST(PdfCheckExitChild, LeavesACheckRunning)
{
    if (qEnvironmentVariableIsEmpty("QM_PDF_CHECK_EXIT_CHILD"))
        GTEST_SKIP() << "run by PdfCheckTest.TheProgramGoesWhenTheAppDoes";
    PdfCheckRun run;
    run.start(gateway::sizedPdf(595, 842, 2, gateway::PageTree::ListsItself), QString(), 600s);
    // Once it reads the document (it has its whole input), spinning in the library.
    ASSERT_TRUE(QTest::qWaitFor([] {
        const QList<qint64> programs = stockdetail_test::pdfCheckPrograms();
        return programs.size() == 1 && PdfCheckRun::processCpuTime(programs.first()) >= 100ms;
    }, kWaitMs));
    std::printf("program %lld\n", stockdetail_test::pdfCheckPrograms().first());
    std::fflush(stdout);
    static_cast<void>(QTest::qWaitFor([] { return false; }, kWaitMs));
}

// In a group of its own, the program gets no Ctrl-C from the terminal; an app that goes
// without ending its check (killed) takes the program with it all the same.
TEST(PdfCheckTest, TheProgramGoesWhenTheAppDoes)
{
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QM_PDF_CHECK_EXIT_CHILD"), QStringLiteral("1"));
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=PdfCheckExitChild.LeavesACheckRunning")});
    ASSERT_TRUE(app.waitForStarted());
    QByteArray output;
    qint64 program = 0;
    const bool told = QTest::qWaitFor([&] {
        output += app.readAll();
        const qsizetype at = output.indexOf("program ");
        const qsizetype end = at < 0 ? -1 : output.indexOf('\n', at);
        if (end > at)
            program = output.mid(at + 8, end - at - 8).toLongLong();
        return program > 0 || app.state() == QProcess::NotRunning;
    }, kWaitMs);
    app.kill();
    app.waitForFinished();
    ASSERT_TRUE(told && program > 0) << output.toStdString();
    const bool gone = QTest::qWaitFor([&] { return processGone(program); }, kWaitMs);
    if (!gone)
        ::kill(pid_t(program), SIGKILL);
    EXPECT_TRUE(gone) << "the check program outlived the app";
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

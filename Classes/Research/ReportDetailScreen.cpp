/*
 * Shows one research report. viewDidLoad builds a hidden title block and a read-only text view
 * inside a scroll view, then requests the report by its id as text. When the reply's "payload"
 * maps to a record, reportArrived fills and sizes the title block, shows it and places the
 * abstract beneath it. placeTextView also runs on every content-size change of the text view, so
 * the abstract's frame and the scroll height follow its text.
 */
#include "Classes/Research/ReportDetailScreen.h"

#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Research/ResearchRequests.h"
#include "Classes/Research/ResearchTexts.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TextView.h"

#include <QLoggingCategory>

namespace research {

namespace {
Q_LOGGING_CATEGORY(lcReport, "qm.research.report")

constexpr qreal kMargin = 10;
// The scroll view is the screen height less this: 748 on an 812-high screen.
constexpr qreal kBarHeight = 64;
// heightForText lays text out 16 narrower and adds 16 to the height: a width of 300 is measured at
// 284.
constexpr qreal kTextPadding = 16;
const QColor kBackground(30, 30, 30);
const QColor kAbstract(210, 210, 210);
} // namespace

ReportDetailScreen::ReportDetailScreen(QObject *parent)
    : core::baseui::BaseScreen(parent)
{
}

ReportDetailScreen::~ReportDetailScreen()
{
    // The text view goes first: its content-size subscription must not outlive it.
    _disposables.dispose();
}

// "%f" prints six decimals: 42 becomes "42.000000".
QString ReportDetailScreen::reportIdText(qint64 reportId)
{
    // In double precision: ids past 2^24 keep every digit.
    return QString::asprintf("%f", double(reportId));
}

qreal ReportDetailScreen::heightForText(const QString &text, qreal fontSize, qreal width)
{
    return ui::Label::heightOfText(text, ui::Font::systemFontOfSize(fontSize), width - kTextPadding) + kTextPadding;
}

void ReportDetailScreen::viewDidLoad()
{
    core::baseui::BaseScreen::viewDidLoad();
    setTitle(QStringLiteral("研报详情"));
    setBackNavigationItem();
    view()->setBackgroundColor(Qt::black);
    const qreal w = ui::Screen::width();

    _titleView = new ui::View();
    _titleView->setFrame(0, 0, w, kTitleBlockExtra);
    _titleView->setBackgroundColor(kBackground);
    const auto label = [this](qreal size, const QColor &color) {
        auto *l = new ui::Label(_titleView);
        l->setFont(ui::Font::systemFontOfSize(size));
        l->setTextColor(color);
        return l;
    };
    _titleLabel = label(17, Qt::white);
    // Its height is measured from the text in reportArrived.
    _titleLabel->setNumberOfLines(0);
    _sourceLabel = label(13, research::kBlue);
    _dateLabel = label(13, research::kGrey);
    _rememberLabel = label(13, research::kGrey);

    _baseScroll = new ui::ScrollView(view());
    _baseScroll->setFrame(0, 0, w, ui::Screen::height() - kBarHeight);
    // Kept hidden in the scroll view until the report comes.
    _baseScroll->addSubview(_titleView);
    _titleView->setHidden(true);
    _textView = new ui::TextView();
    _baseScroll->addSubview(_textView);
    // Provisional frame; placeTextView sets the real one.
    _textView->setFrame(kMargin, 100, w - 2 * kMargin, 100);
    _textView->setFont(ui::Font::systemFontOfSize(15));
    _textView->setTextColor(kAbstract);
    _textView->setBackgroundColor(Qt::black);
    _textView->setEditable(false);
    _textView->setShowsVerticalScrollIndicator(false);
    _textView->raise();

    // A legacy record with a report id wins; otherwise _qmxReportId is used, so both setters must
    // run before viewDidLoad. An id of 42.0 gives 42.
    const qint64 id = _hotDetailModel && _hotDetailModel->qmxReportId ? qint64(*_hotDetailModel->qmxReportId) : _qmxReportId;
    _qmxReportIdStr = reportIdText(id);
    _disposables += ResearchRequests::shared().getReport(_qmxReportIdStr).subscribe(
        reactive::guard(this, [this](const QJsonObject &reply) {
            qCDebug(lcReport) << "report" << reply;
            // Only a mappable "payload" updates the page; a failed mapping or request leaves the
            // title hidden and the abstract empty.
            const auto report = foundation::mapModel<AnalystReportRecord>(reply.value(QStringLiteral("payload")));
            if (report)
                reportArrived(*report);
        }),
        [](const reactive::Error &) {});
    _disposables += _textView->contentSizeValue().subscribe(reactive::guard(this, [this](const QSizeF &) {
        placeTextView();
    }));
}

void ReportDetailScreen::placeTextView()
{
    const qreal w = ui::Screen::width();
    // The top is 0 while the title block is hidden, else right under it.
    const qreal top = _titleView->isHidden() ? 0 : _titleView->frame().bottom();
    const qreal height = _textView->contentSize().height();
    if (_textView->frame() != QRectF(kMargin, top, w - 2 * kMargin, height))
        _textView->setFrame(kMargin, top, w - 2 * kMargin, height);
    // The content spans the title block plus the abstract, so scrolling reaches the abstract's
    // end.
    _baseScroll->setContentSize(QSizeF(w, height + top));
}

void ReportDetailScreen::reportArrived(const AnalystReportRecord &report)
{
    const qreal w = ui::Screen::width();
    _textView->setText(report.Brief);
    _titleLabel->setText(report.Title);
    _sourceLabel->setText(report.InstituteNameCN);
    _dateLabel->setText(core::baseui::serverTimeText(report.ReportDate, QStringLiteral("yyyy-MM-dd HH:mm")));
    _rememberLabel->setText(report.AuthorName);
    const qreal titleHeight = ui::Label::heightOfText(report.Title, _titleLabel->font(), w - 2 * kMargin);
    _titleLabel->setFrame(kMargin, kMargin, w - 2 * kMargin, titleHeight);
    // The source and date row starts 10 below the title, which itself starts at 10. With a 40-high
    // title the row is at 60 and the author at 80, and the block is 105 high, 7 below the author's
    // row.
    const qreal infoTop = titleHeight + 2 * kMargin;
    _sourceLabel->setFrame(kMargin, infoTop, (w - 2 * kMargin) / 2, 18);
    // Right half, right-aligned, opposite the source.
    _dateLabel->setFrame(w / 2, infoTop, w / 2 - kMargin, 18);
    _dateLabel->setTextAlignment(Qt::AlignRight);
    _rememberLabel->setFrame(kMargin, infoTop + 20, w - 2 * kMargin, 18);
    _titleView->setFrame(0, 0, w, titleHeight + kTitleBlockExtra);
    _titleView->setHidden(false);
    // The abstract was placed under the old block: place it under the new one.
    placeTextView();
}

} // namespace research

#pragma once

#include "Classes/Component/ShareSheetView.h"
#include "Classes/Core/BaseUI/BaseWebScreen.h"
#include "Classes/Core/BaseUI/ScreenRole.h"
#include "Classes/Core/RealTime/StockNewsRecord.h"
#include "Classes/StockDetail/PdfPagesView.h"

#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace ui {
class View;
}

namespace stockdetail {

// The document reader: a report, an announcement, a news article or a help page. A
// reply of type "application/pdf" is shown in a PDF view of our own; any other address
// loads in the web view, made only then. Once shown, every occurrence of the keyword is marked and the
// count logged. With indexTag 1 the bar offers a share sheet for the news item.
// A PDF reply is read by the check program first (PdfCheckRun); one past its bounds (its
// bytes and download time here, its pages, reading work and memory in the check) ends as a
// failed load does: the loading view goes and nothing is shown, also when the check refuses it
// after its first pages were shown. Once the check has read the document's pages' sizes, the PDF
// view's worker reads it again off the main thread; the loading view stays until then and until
// the pages in view are checked. The keyword count comes when the check has ended.
//
// Openers call loadRequestWithUrl, setTitle, optionally setKeyWordStr, setModel and
// setIndexTag, then push the reader.
class DocumentReaderScreen : public core::baseui::BaseWebScreen,
                             public component::ShareSheetDelegate,
                             public core::baseui::HasScreenRole {
    Q_OBJECT
public:
    explicit DocumentReaderScreen(QObject *parent = nullptr);
    ~DocumentReaderScreen() override;

    // The shell lets the device turn while the reader is on view.
    [[nodiscard]] core::baseui::ScreenRole screenRole() const override { return core::baseui::ScreenRole::DocumentReader; }

    // Asks for the address first: a PDF reply is shown in the PDF view; for anything
    // else the request is dropped once its type is known and the web view loads the
    // address (with the login cookie only for the maker's own hosts).
    void loadRequestWithUrl(const QString &url) override;

    [[nodiscard]] QString keyWordStr() const { return _keyWordStr; }
    void setKeyWordStr(const QString &keyword) { _keyWordStr = keyword; }
    [[nodiscard]] const core::realtime::StockNewsRecord &model() const { return _model; }
    void setModel(const core::realtime::StockNewsRecord &model) { _model = model; }
    [[nodiscard]] qint64 indexTag() const { return _indexTag; }
    void setIndexTag(qint64 indexTag) { _indexTag = indexTag; }

    // The bounds of a PDF download. Reports with many pictures reach ten megabytes or so;
    // the document is held whole while it is shown. A download still running after its
    // time bound is given up, however slowly its bytes arrive.
    static constexpr qint64 kMaxDownloadBytes = 32LL * 1024 * 1024;
    static constexpr std::chrono::milliseconds kMaxDownloadTime{60000};

    // The share sheet and its backing, once the share button was first tapped.
    [[nodiscard]] component::ShareSheetView *shareView() const { return _shareView; }
    [[nodiscard]] ui::View *baseView() const { return _baseView; }
    // How long the last move of the sheet took, in seconds.
    [[nodiscard]] qreal lastShareSheetDuration() const { return _lastSheetDuration; }

    // The PDF view, once a PDF reply came; null while the web view shows the address.
    [[nodiscard]] PdfPagesView *pdfView() const { return _pdfView; }
    // The keyword count of the page shown, once it was counted.
    [[nodiscard]] std::optional<int> keywordCount() const { return _keywordCount; }

    void shareSuccessClick() override;
    void rightButtonClick(ui::View *sender) override;

    [[nodiscard]] bool shouldAutorotate() const override { return false; }
    [[nodiscard]] int supportedInterfaceOrientations() const override { return kOrientationMaskPortrait; }
    [[nodiscard]] bool shouldAutorotateToInterfaceOrientation(int orientation) const override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void webViewDidFinishLoad() override;
    // A PDF never needs the browser engine: the web view is made only for another page.
    [[nodiscard]] bool makesWebViewWithView() const override { return false; }

private:
    void dropReply();
    void replyHeadersArrived();
    void replyFinished();
    void showPdf(const QByteArray &data);
    void pdfSized(const QByteArray &data, const QList<QSizeF> &pageSizes);
    void pdfChecked(const QByteArray &data, const PdfCheck &check);
    void countWhenDone();
    void pdfLoaded(bool shown);
    void showFailure();
    void loadInWebView();
    void keywordCounted(int count);
    void showShareSheet();
    void hideShareSheet();
    void moveSheet(const QRectF &frame, qreal duration);

    QString _keyWordStr;
    core::realtime::StockNewsRecord _model;
    qint64 _indexTag = 0;
    QString _url;
    std::optional<int> _keywordCount;
    qreal _lastSheetDuration = 0;
    // The bounds of the load in progress: its whole download's time and the check program's
    // CPU time for reading a PDF or one page of it (read as the load starts).
    std::chrono::milliseconds _downloadTime = kMaxDownloadTime;
    std::chrono::milliseconds _checkTime = PdfCheckRun::kStepCpuTime;
    QNetworkAccessManager *_network = nullptr;
    QPointer<QNetworkReply> _reply;
    QPointer<PdfPagesView> _pdfView;
    QPointer<PdfCheckRun> _pdfCheck;
    QPointer<component::ShareSheetView> _shareView;
    QPointer<ui::View> _baseView;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace stockdetail

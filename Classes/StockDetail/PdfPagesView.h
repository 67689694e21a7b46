#pragma once

#include "Platform/UI/ScrollView.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>

class QBuffer;
class QPdfDocument;
class QPdfSearchModel;

namespace stock {

// A PDF document shown page under page, each page scaled to the view's width, with
// the matches of one keyword marked. Pages are rendered when first painted and kept.
class PdfPagesView : public ui::ScrollView {
    Q_OBJECT
public:
    explicit PdfPagesView(QWidget *parent = nullptr);
    ~PdfPagesView() override;

    // Shows the document in `data`; false (and nothing shown) when it is no PDF.
    bool setDocumentData(const QByteArray &data);
    [[nodiscard]] int pageCount() const;

    // Marks every match of `keyword` (case-insensitive, as the search model finds them)
    // and answers how many there are; an empty keyword marks nothing.
    int highlightKeyword(const QString &keyword);
    [[nodiscard]] int matchCount() const { return _matchCount; }
    // The marked rectangles of page `page`, in the page view's coordinates.
    [[nodiscard]] QList<QRectF> matchRects(int page) const;
    // The views of the pages, top first.
    [[nodiscard]] QList<ui::View *> pageViews() const;

protected:
    void layoutSubviews() override;

private:
    void buildPages();
    void paintPage(QPainter &painter, int page);
    [[nodiscard]] qreal pageScale(int page) const;

    QPdfDocument *_document = nullptr;
    QPdfSearchModel *_search = nullptr;
    QBuffer *_buffer = nullptr;
    QByteArray _data;
    QList<QPointer<ui::View>> _pages;
    QHash<int, QImage> _rendered;
    QHash<int, QList<QRectF>> _matches; // in page points
    int _matchCount = 0;
    qreal _layoutWidth = -1;
};

} // namespace stock

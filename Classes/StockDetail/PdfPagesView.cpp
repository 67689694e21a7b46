#include "Classes/StockDetail/PdfPagesView.h"

#include "Classes/StockDetail/StockDetailStyle.h"
#include "Platform/Reactive/Guard.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfLink>
#include <QPdfSearchModel>

namespace stock {

namespace {

namespace st = stock::style;

} // namespace

PdfPagesView::PdfPagesView(QWidget *parent)
    : ui::ScrollView(parent)
    , _document(new QPdfDocument(this))
    , _search(new QPdfSearchModel(this))
{
    setBackgroundColor(st::kReaderBackground);
    _search->setDocument(_document);
}

PdfPagesView::~PdfPagesView()
{
    // The search model reads the document while it goes.
    _search->setDocument(nullptr);
}

bool PdfPagesView::setDocumentData(const QByteArray &data)
{
    _search->setSearchString(QString());
    _document->close();
    _rendered.clear();
    _matches.clear();
    _matchCount = 0;
    // The document reads from the buffer for as long as it is open.
    _data = data;
    delete _buffer;
    _buffer = new QBuffer(&_data, this);
    _buffer->open(QIODevice::ReadOnly);
    _document->load(_buffer);
    const bool ok = _document->status() == QPdfDocument::Status::Ready && _document->pageCount() > 0;
    if (!ok)
        _document->close();
    buildPages();
    return ok;
}

int PdfPagesView::pageCount() const
{
    return _document->status() == QPdfDocument::Status::Ready ? _document->pageCount() : 0;
}

int PdfPagesView::highlightKeyword(const QString &keyword)
{
    _matches.clear();
    _matchCount = 0;
    _search->setSearchString(keyword);
    if (!keyword.isEmpty()) {
        for (int page = 0; page < pageCount(); ++page) {
            const QList<QPdfLink> links = _search->resultsOnPage(page);
            for (const QPdfLink &link : links)
                _matches[page] += link.rectangles();
            _matchCount += int(links.size());
        }
    }
    for (const auto &page : std::as_const(_pages)) {
        if (page)
            page->setNeedsDisplay();
    }
    return _matchCount;
}

QList<QRectF> PdfPagesView::matchRects(int page) const
{
    QList<QRectF> rects;
    const qreal scale = pageScale(page);
    for (const QRectF &rect : _matches.value(page))
        rects.append(QRectF(rect.topLeft() * scale, rect.size() * scale));
    return rects;
}

QList<ui::View *> PdfPagesView::pageViews() const
{
    QList<ui::View *> views;
    for (const auto &page : _pages)
        views.append(page);
    return views;
}

qreal PdfPagesView::pageScale(int page) const
{
    const QSizeF points = _document->pagePointSize(page);
    const qreal width = frame().width() - 2 * st::kPdfPageMargin;
    return points.width() > 0 ? width / points.width() : 1;
}

void PdfPagesView::buildPages()
{
    for (const auto &page : std::as_const(_pages)) {
        if (page)
            page->removeFromSuperview();
    }
    _pages.clear();
    for (int i = 0; i < pageCount(); ++i) {
        auto *page = new ui::View(this);
        page->setBackgroundColor(Qt::white);
        page->setPaintHandler(rx::guard(this, [this, i](QPainter &painter) {
            paintPage(painter, i);
        }));
        _pages.append(page);
    }
    _layoutWidth = -1;
    setNeedsLayout();
    layoutIfNeeded();
}

void PdfPagesView::layoutSubviews()
{
    ui::ScrollView::layoutSubviews();
    const qreal width = frame().width();
    if (width == _layoutWidth)
        return;
    _layoutWidth = width;
    _rendered.clear();
    qreal y = st::kPdfPageMargin;
    for (int i = 0; i < _pages.size(); ++i) {
        const QSizeF points = _document->pagePointSize(i);
        const qreal height = points.height() * pageScale(i);
        _pages.at(i)->setFrame(st::kPdfPageMargin, y, width - 2 * st::kPdfPageMargin, height);
        y += height + st::kPdfPageMargin;
    }
    setContentSize(QSizeF(width, y));
}

void PdfPagesView::paintPage(QPainter &painter, int page)
{
    const ui::View *view = _pages.value(page);
    if (!view)
        return;
    const QSizeF size = view->frame().size();
    const qreal ratio = view->devicePixelRatioF();
    auto image = _rendered.constFind(page);
    // Rendered on first paint only: a long document costs nothing for the pages never shown.
    if (image == _rendered.cend()) {
        QImage rendered = _document->render(page, (size * ratio).toSize());
        rendered.setDevicePixelRatio(ratio);
        image = _rendered.insert(page, rendered);
    }
    painter.drawImage(QRectF(QPointF(), size), *image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(st::kPdfMatchColor);
    for (const QRectF &rect : matchRects(page))
        painter.drawRect(rect);
}

} // namespace stock

#pragma once

#include "Platform/UI/View.h"

namespace ui {

// A row of page dots, centred in the view; the current page's dot in its own colour.
class PageControl : public View {
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    [[nodiscard]] int numberOfPages() const { return _numberOfPages; }
    void setNumberOfPages(int pages);
    // Kept within 0 … pages − 1.
    [[nodiscard]] int currentPage() const { return _currentPage; }
    void setCurrentPage(int page);
    [[nodiscard]] QColor pageIndicatorTintColor() const { return _tint; }
    void setPageIndicatorTintColor(const QColor &color);
    [[nodiscard]] QColor currentPageIndicatorTintColor() const { return _currentTint; }
    void setCurrentPageIndicatorTintColor(const QColor &color);

    // The dot of page `page`, in the view's coordinates.
    [[nodiscard]] QRectF dotRect(int page) const;
    [[nodiscard]] QSizeF sizeThatFits(const QSizeF &size) const override;

protected:
    void paint(QPainter &painter) override;

private:
    int _numberOfPages = 0;
    int _currentPage = 0;
    QColor _tint{255, 255, 255, 77};
    QColor _currentTint{255, 255, 255};
};

} // namespace ui

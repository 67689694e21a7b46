/*
 * Builds the quote panel: a dimmed full-size backing under a centred, clipped card that holds a
 * title, a close button, a divider and a ten-row grid. The constructor lays the grid out from
 * kRowTitles and hands the twenty value labels to named fields in table order. configViewWithData
 * then rewrites every value from one quote record through the shared formatters. A tap on close
 * flags the panel closed and removes it from its superview.
 */
#include "Classes/StockDetail/QuotePanelView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/StockDetail/StockDetailFormat.h"
#include "Classes/StockDetail/StockDetailStyle.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"

#include <array>

namespace stockdetail {

namespace {

namespace st = stockdetail::style;

struct QuotePanelRowTitles {
    const char16_t *left;
    const char16_t *right;
};
// Row k names the value labels stored at values[2k] and values[2k+1], so reordering rows here
// means reordering the field assignments after the layout loop to match.
constexpr std::array<QuotePanelRowTitles, st::kPanelRows> kRowTitles{{
    {u"涨停", u"跌停"},
    {u"量比", u"均价"},
    {u"换手", u"今开"},
    {u"振幅", u"最高"},
    {u"委比", u"最低"},
    {u"成交量", u"外盘"},
    {u"成交额", u"内盘"},
    {u"流通股", u"流通值"},
    {u"总股本", u"总市值"},
    {u"市盈率", u"市净率"},
}};

// The panel's own rule: equal to the previous close counts as a rise.
QColor riseOrFall(double value, double previousClose)
{
    return value < previousClose ? st::kSystemGreen : st::kSystemRed;
}

void setSignedLots(ui::Label *label, const QString &field)
{
    // The colour follows the sign (zero or below is fall), but the text is the magnitude in lots,
    // so -250 shows a fall-coloured "2".
    label->setTextColor(wholeNumberOfText(field) <= 0 ? st::kFall : st::kRise);
    label->setText(signedLotsText(field));
}

} // namespace

QuotePanelView::QuotePanelView(const QRectF &frame, QWidget *parent)
    : core::baseui::BaseView(frame, parent)
{
    createSubviews();
}

ui::Label *QuotePanelView::createLabelWithFont(const QFont &font, const QColor &textColor)
{
    // Every label is a child of the card, so it is clipped to the card's rounded corners.
    auto *label = new ui::Label(_backgroundView);
    label->setFont(font);
    label->setTextColor(textColor);
    return label;
}

void QuotePanelView::createSubviews()
{
    const qreal w = width();
    const qreal h = height();

    // This black, partly transparent view is added before the card, so the card draws over it and
    // everything behind the panel is dimmed.
    auto *backing = new ui::View(this);
    backing->setFrame(0, 0, w, h);
    backing->setBackgroundColor(Qt::black);
    backing->setAlpha(st::kPanelDimAlpha);

    _backgroundView = new ui::View(this);
    const qreal bw = w - st::kPanelCardInsetWidth;
    const qreal bh = h - st::kPanelCardInsetHeight;
    // The inset is split evenly between both sides: a width of 375 and an inset width of 40 give a
    // card 335 wide at x 20.
    _backgroundView->setFrame((w - bw) / 2, (h - bh) / 2, bw, bh);
    _backgroundView->setBackgroundColor(st::kPanelCardColor);
    _backgroundView->setCornerRadius(st::kPanelCardRadius);
    _backgroundView->setClipsToBounds(true);

    const QFont font = core::baseui::adaptiveFont(st::kPanelFontSize);
    auto *title = createLabelWithFont(font, st::kWhite);
    title->setText(QStringLiteral("行情数据"));
    title->setFrame(st::kPanelMargin, 0, bw, st::kPanelTitleHeight);

    _closeButton = new ui::Button(_backgroundView);
    _closeButton->setFrame(bw - st::kPanelCloseRight - st::kPanelCloseWidth, 0, st::kPanelCloseSize,
                           st::kPanelCloseSize);
    _closeButton->setImage(ui::Image::named(QStringLiteral("circle_close.png")));
    _disposables += _closeButton->clicks().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
        closeView();
    }));

    auto *divider = new ui::View(_backgroundView);
    divider->setFrame(st::kPanelMargin, st::kPanelTitleHeight, bw - 2 * st::kPanelMargin, st::kPanelDividerHeight);
    divider->setBackgroundColor(st::kFlat);
    divider->setAlpha(st::kPanelDividerAlpha);

    // Four equal columns remain after both margins and the centre gap: a card 335 wide with margin
    // 15 and gap 10 gives g = 73.75.
    const float g = (float(bw) - 2 * float(st::kPanelMargin) - st::kPanelColumnGap) / 4;
    const float rowPitch = (float(bh) - st::kPanelGridTop) / st::kPanelRows;
    const qreal m = st::kPanelMargin;
    const qreal gap = st::kPanelColumnGap;
    const qreal overlap = st::kPanelValueOverlap;
    std::array<QPointer<ui::Label>, 2 * st::kPanelRows> values;
    for (int k = 0; k < st::kPanelRows; ++k) {
        const qreal y = qreal(st::kPanelGridTop + float(k) * rowPitch);
        // Only the first row's titles take the rise and fall colours.
        auto *leftTitle = createLabelWithFont(font, k == 0 ? st::kSystemRed : st::kSystemLightGray);
        leftTitle->setText(QString::fromUtf16(kRowTitles[k].left));
        leftTitle->setFrame(m, y, g, st::kPanelRowHeight);
        auto *rightTitle = createLabelWithFont(font, k == 0 ? st::kSystemGreen : st::kSystemLightGray);
        rightTitle->setText(QString::fromUtf16(kRowTitles[k].right));
        rightTitle->setFrame(2 * g + m + gap, y, g, st::kPanelRowHeight);
        _titleLabels << leftTitle << rightTitle;

        auto *leftValue = createLabelWithFont(font, st::kWhite);
        leftValue->setTextAlignment(Qt::AlignRight);
        // The value starts overlap before its column and is widened by the same amount. Its right
        // edge stays at m + 2g (for the right value, the card's right margin), while long text may
        // run into the title column.
        leftValue->setFrame(g + m - overlap, y, g + overlap, st::kPanelRowHeight);
        auto *rightValue = createLabelWithFont(font, st::kWhite);
        rightValue->setTextAlignment(Qt::AlignRight);
        rightValue->setFrame(3 * g + m + gap - overlap, y, g + overlap, st::kPanelRowHeight);
        // A value too wide for its column shrinks rather than lose digits.
        leftValue->setAdjustsFontSizeToFitWidth(true);
        rightValue->setAdjustsFontSizeToFitWidth(true);
        values[2 * k] = leftValue;
        values[2 * k + 1] = rightValue;
    }
    _zhangTing = values[0];
    _dieTing = values[1];
    _liangBi = values[2];
    _junJia = values[3];
    _huanShou = values[4];
    _jinKai = values[5];
    _zhenFu = values[6];
    _zuiGao = values[7];
    _weiBi = values[8];
    _zuiDi = values[9];
    _chengJiaoLiang = values[10];
    _waiPai = values[11];
    _chengJiaoE = values[12];
    _neiPan = values[13];
    _liuTongGu = values[14];
    _liuTongZhi = values[15];
    _zongGuBen = values[16];
    _zongShiZhi = values[17];
    _shiYingLv = values[18];
    _shiJingLv = values[19];
}

QList<ui::Label *> QuotePanelView::titleLabels() const
{
    QList<ui::Label *> labels;
    for (const auto &label : _titleLabels)
        labels.append(label);
    return labels;
}

void QuotePanelView::configViewWithData(const core::realtime::StockQuoteRecord &model)
{
    _zhangTing->setText(quotePriceText(model.ZhangTing()));
    _dieTing->setText(quotePriceText(model.DieTing()));
    _liangBi->setText(quotePriceText(model.LiangBi()));
    _junJia->setText(quotePriceText(model.JunJia()));
    _huanShou->setText(quotePercentText(model.HuanShou()));

    // Only open, high and low are coloured against the previous close. A ZuoShou that does not
    // parse reads as 0, so every non-negative price then colours as a rise.
    const double previousClose = numberOfText(model.ZuoShou());
    _jinKai->setTextColor(riseOrFall(numberOfText(model.KaiPanJia()), previousClose));
    _jinKai->setText(quotePriceText(model.KaiPanJia()));
    _zhenFu->setText(quotePercentText(model.ZhenFu()));
    _zuiGao->setTextColor(riseOrFall(numberOfText(model.ZuiGaoJia()), previousClose));
    _zuiGao->setText(quotePriceText(model.ZuiGaoJia()));
    _weiBi->setText(quotePercentText(model.WeiBi()));
    _zuiDi->setTextColor(riseOrFall(numberOfText(model.ZuiDiJia()), previousClose));
    _zuiDi->setText(quotePriceText(model.ZuiDiJia()));

    // Outer and inner volume are coloured by their own sign instead.
    setSignedLots(_waiPai, model.WaiPan());
    setSignedLots(_neiPan, model.NeiPan());
    // Volume is divided into lots of 100 and turnover is formatted as is. The four share and value
    // fields are multiplied by 10000 first.
    _chengJiaoLiang->setText(lotsText(model.ChengJiaoLiang()));
    _chengJiaoE->setText(quoteLargeNumberText(model.ChengJiaoE()));
    _liuTongGu->setText(tenThousandsText(model.LiuTongAGu()));
    _liuTongZhi->setText(tenThousandsText(model.LiuTongShiZhi()));
    _zongGuBen->setText(tenThousandsText(model.ZongGuBen()));
    _zongShiZhi->setText(tenThousandsText(model.ZongShiZhi()));
    _shiYingLv->setText(quotePriceText(model.ShiYingLv()));
    _shiJingLv->setText(quotePriceText(model.ShiJingLv()));
}

void QuotePanelView::closeView()
{
    // Hidden and taken off the screen; the view goes once the tap is over. The owner's
    // next "more" tap shows a new panel filled with the latest quote.
    _closed = true;
    // The flag is set before removal, so isClosed() already reports the panel as leaving when
    // QuoteSection next asks for one.
    removeFromSuperview();
}

} // namespace stockdetail

#pragma once

// The vendor's decimal-text fields of a quote record, in the vendor's order. This list
// is the single source of the record's text accessors, its storage indexes and its
// wire keys: add or rename a field here only. X(name) is expanded once per field.
//
// The record's three further vendor fields (ShiFouTingPai, RongZiRongQuanBiaoJi,
// LingZhangGu) are not texts and are declared by hand in StockQuoteRecord.h.
#define QM_GATEWAY_STOCK_TEXT_FIELDS(X) \
    /* identity and classification */ \
    X(Id) X(Obj) X(ZhongWenJianCheng) X(ShiJian) X(LeiXing) X(ZiLeiXing) \
    X(LeiXingMingCheng) X(PinZhongObj) X(ShangShiRiQi) \
    /* price and change */ \
    X(ZuiXinJia) X(KaiPanJia) X(ZuiGaoJia) X(ZuiDiJia) X(ZuoShou) X(JunJia) \
    X(ZhangDie) X(ZhangFu) X(ZhenFu) X(ZhangTing) X(DieTing) \
    X(FenZhongZhangFu1) X(FenZhongZhangFu2) X(FenZhongZhangFu3) X(FenZhongZhangFu4) \
    X(FenZhongZhangFu5) \
    /* volume and turnover */ \
    X(ChengJiaoLiang) X(XianShou) X(ChengJiaoE) X(ZongChengJiaoBiShu) X(HuanShou) \
    X(LiangBi) X(NeiPan) X(WaiPan) X(ChengJiaoLiangDanWei) \
    /* order book, level 1 is the best price */ \
    X(WeiTuoMaiRuJia1) X(WeiTuoMaiRuJia2) X(WeiTuoMaiRuJia3) X(WeiTuoMaiRuJia4) \
    X(WeiTuoMaiRuJia5) \
    X(WeiTuoMaiRuLiang1) X(WeiTuoMaiRuLiang2) X(WeiTuoMaiRuLiang3) X(WeiTuoMaiRuLiang4) \
    X(WeiTuoMaiRuLiang5) \
    X(WeiTuoMaiChuJia1) X(WeiTuoMaiChuJia2) X(WeiTuoMaiChuJia3) X(WeiTuoMaiChuJia4) \
    X(WeiTuoMaiChuJia5) \
    X(WeiTuoMaiChuLiang1) X(WeiTuoMaiChuLiang2) X(WeiTuoMaiChuLiang3) \
    X(WeiTuoMaiChuLiang4) X(WeiTuoMaiChuLiang5) \
    X(WeiBi) X(WeiCha) \
    /* valuation */ \
    X(ShiYingLv) X(ShiJingLv) X(ZongShiZhi) X(LiuTongShiZhi) \
    /* financial summary of the latest report */ \
    X(BaoGaoQi) X(MeiGuShouYi) X(MeiGuJingZiChan) X(JingZiChanShouYiLv) \
    X(MeiGuJingYingXianJin) X(MeiGuGongJiJin) X(MeiGuWeiFenPei) X(GuDongQuanYiBi) \
    X(JingLiRunTongBi) X(ZhuYingShouRuTongBi) X(XiaoShouMaoLiLv) X(TiaoZhengMeiGuJingZi) \
    X(ZongZiChan) X(LiuDongZiChan) X(GuDingZiChan) X(WuXingZiChan) X(LiuDongFuZhai) \
    X(ChangQiFuZhai) X(ZongFuZhai) X(GuDongQuanYi) X(ZiBenGongJiJin) \
    X(JingYingXianJinLiuLiang) X(TouZiXianJinLiuLiang) X(ChouZiXianJinLiuLiang) \
    X(XianJinZengJiaE) X(ZhuYingShouRu) X(ZhuYingLiRun) X(YingYeLiRun) X(TouZiShouYi) \
    X(YingYeWaiShouZhi) X(LiRunZongE) X(JingLiRun) X(WeiFenPeiLiRun) \
    /* share capital */ \
    X(ZongGuBen) X(WuXianShouGuHeJi) X(LiuTongAGu) X(LiuTongBGu) X(JingWaiShangShiGu) \
    X(QiTaLiuTongGu) X(XianShouGuHeJi) X(GuoJiaChiGu) X(GuoYouFaRenGu) \
    X(JingNeiFaRenGu) X(JingNeiZiRanRenGu) X(QiTaFaQiRenGu) X(MuJiFaRenGu) \
    X(JingWaiFaRenGu) X(JingWaiZiRanRenGu) X(YouXianGuHuoQiTa) \
    /* market breadth of indexes and blocks */ \
    X(ShangZhangJiaShu) X(XiaDieJiaShu) X(PingPanJiaShu) X(AGuShangZhangJiaShu) \
    X(AGuXiaDieJiaShu) X(AGuPingPanJiaShu) X(AGuChengJiaoE) X(BGuShangZhangJiaShu) \
    X(BGuXiaDieJiaShu) X(BGuPingPanJiaShu) X(BGuChengJiaoE) X(JiJinShangZhangJiaShu) \
    X(JiJinXiaDieJiaShu) X(JiJinPingPanJiaShu) X(QiTaShangZhangJiaShu) \
    X(QiTaXiaDieJiaShu) X(QiTaPingPanJiaShu) X(QiTaChengJiaoE)

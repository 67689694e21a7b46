#pragma once

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Platform/Reactive/Signal.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace stockdetail {

// The market-data requests of one security for the stock and index screens: the
// live quote over the WebSocket (request id 17), the news, announcement and
// research-report lists and the F10 company data over the gateway's HTTP form,
// and WebSocket forms of the three lists (request ids 19, 20 and 18).
//
// It holds no state; each screen makes its own. Codes are market-prefixed
// ("SH600000") and go into "obj" as given. The access token is read again for
// every address; with none stored the request goes all the same. Main thread only.
//
// Request id 17 is shared by every stock screen and the index screen: the last one
// to ask owns it. The requests this model sends are its owner's (the screen's), and
// the market-data client records the owner of each id.
class StockDetailRequests {
public:
    // `owner` owns the requests this model sends over the WebSocket.
    explicit StockDetailRequests(QObject *owner = nullptr)
        : _owner(owner)
    {
    }

    // The configuration name of the vendor's second host (a bare "HOST:PORT",
    // QUILLMERE_GATEWAY_SECOND_HOST), which serves the announcements.
    static constexpr char kSecondHostName[] = "GATEWAY_SECOND_HOST";
    // The second host as configured: by default the gateway's own authority.
    [[nodiscard]] static QString secondHost();

    // Live quote. Cancels request id 17, then asks for the quote of `code` with
    // pushes ("sub=1"). The texts go through the WebSocket client, which drops
    // them while the socket is not open.
    void getAllStockInfoByCode(const QString &code) const;
    // The client's channel of request id 17: one message per reply or push, never
    // completes. Readers must check the record's "Obj": the id is shared.
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getAllStockInfoSignal() const;
    // The quote a reply of the live-quote request carries for `code`, if any: the
    // request is shared by every stock and index screen, so a quote of another
    // screen's stock is not the caller's to show.
    [[nodiscard]] static std::optional<core::realtime::StockQuoteRecord> quoteOf(const core::realtime::MarketReplyRecord &message,
                                                                     const QString &code);
    // Cancels request id 17 only, whoever asked for it.
    void cancelAllSubscribe() const;
    // Cancels request id 17 only while the owner still owns it: when a screen goes,
    // the quote of a screen shown after it stays.
    void cancelOwnedSubscribes() const;

    // Lists and F10 over HTTP: one message, or nullopt when the reply does not fit
    // the message model, or one error; the request starts at once.
    [[nodiscard]] reactive::Signal<std::optional<core::realtime::MarketReplyRecord>> getStockNewsSignalByCode(const QString &code) const;
    [[nodiscard]] reactive::Signal<std::optional<core::realtime::MarketReplyRecord>> getStockYanBaoSignalByCode(const QString &code) const;
    // On the second host.
    [[nodiscard]] reactive::Signal<std::optional<core::realtime::MarketReplyRecord>> getStockGongGaoSignalByCode(const QString &code) const;
    // `interface` is the F10 path without a leading "/", such as "f10/gsgk". The
    // address is logged without its token.
    [[nodiscard]] reactive::Signal<std::optional<core::realtime::MarketReplyRecord>> getStockF10SignalByCode(const QString &code,
                                                                                       const QString &interface) const;

    // WebSocket forms of the lists: none cancels its id first, none asks for pushes.
    void getStockNewsByCode(const QString &code) const;
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getStockNewsSignal() const;
    void getStockGongGaoByCode(const QString &code) const;
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getStockGongGaoSignal() const;
    // Carries neither "sort" nor "start".
    void getStockYanBaoByCode(const QString &code) const;
    [[nodiscard]] reactive::Signal<core::realtime::MarketReplyRecord> getStockYanBaoSignal() const;

    // The addresses the HTTP operations ask for, with the token stored now.
    [[nodiscard]] static QString newsAddress(const QString &code);
    [[nodiscard]] static QString yanBaoAddress(const QString &code);
    [[nodiscard]] static QString gongGaoAddress(const QString &code);
    [[nodiscard]] static QString f10Address(const QString &code, const QString &interface);

private:
    void sendList(core::realtime::MarketRequestId id, const QString &text) const;

    QPointer<QObject> _owner;
};

} // namespace stockdetail

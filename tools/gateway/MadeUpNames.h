#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace gateway {

// The gateway's made-up names: every firm, person and company it names is built here
// from word lists of its own, never taken from the real market. The same key gives the
// same name on every run.
class MadeUpNames
{
public:
    MadeUpNames() = delete;

    // The parts of a listed company's short name: a made-up place word and a trade
    // word (20 × 20 names); the market shuffles them by its seed.
    [[nodiscard]] static const QStringList &companyHeads();
    [[nodiscard]] static const QStringList &companyTails();
    [[nodiscard]] static QString company(quint64 key);
    // A company listed in Hong Kong or New York: a place word that no other name of the
    // gateway carries and a trade word; keys below 400 give 400 different names.
    [[nodiscard]] static QString overseasCompany(quint64 key);
    // A securities firm's short name ("…证券"), its full name ("…证券股份有限公司").
    [[nodiscard]] static QString brokerage(quint64 key);
    [[nodiscard]] static QString brokerageFullName(quint64 key);
    // An accounting firm ("…会计师事务所"), an insurer and a fund company (full names).
    [[nodiscard]] static QString auditor(quint64 key);
    [[nodiscard]] static QString insurer(quint64 key);
    [[nodiscard]] static QString fundCompany(quint64 key);
    // A financial newspaper ("…财经报") and an investors' forum ("…股友社区").
    [[nodiscard]] static QString newspaper(quint64 key);
    [[nodiscard]] static QString forum(quint64 key);
    // A person: a surname and one or two given characters.
    [[nodiscard]] static QString person(quint64 key);
};

} // namespace gateway

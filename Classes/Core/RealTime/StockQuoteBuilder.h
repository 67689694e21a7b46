#pragma once

#include "Classes/Core/RealTime/StockQuoteRecord.h"

#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

namespace core::realtime {

// Fills a quote record one wire field at a time by the model mapper's rules. fill()
// reads a JSON object through it; the quote reply reader feeds it straight from the
// reply's bytes. A fresh record gathers its texts and packs them into one buffer in
// finish(); a record that holds texts already takes them one by one.
class StockQuoteBuilder {
public:
    static constexpr int kDigitsCapacity = 32;

    explicit StockQuoteBuilder(StockQuoteRecord &record);
    StockQuoteBuilder(const StockQuoteBuilder &) = delete;
    StockQuoteBuilder &operator=(const StockQuoteBuilder &) = delete;

    // The field slot of a wire key (0 .. kFieldCount - 1), or -1 for a key that is no field.
    [[nodiscard]] static int slotOf(QStringView key);
    [[nodiscard]] static int slotOf(QLatin1StringView key);

    // Takes one field's value; false when it does not map (the record is then not
    // to be used).
    bool take(int slot, const QJsonValue &value);
    // The same for a JSON text, without wrapping it in a value first.
    bool takeText(int slot, QString text);
    // Packs what a fresh record gathered. Call once, after the last field.
    void finish();

private:
    struct Pending {
        StockQuoteRecord::Field field;
        QString text;   // or, for a plain number:
        int digitCount; // its characters in `digits`
        char digits[kDigitsCapacity];
        [[nodiscard]] qsizetype size() const { return digitCount > 0 ? digitCount : text.size(); }
    };

    StockQuoteRecord &_record;
    const bool _fresh;
    QVarLengthArray<Pending, 16> _pending;
};

} // namespace core::realtime

#pragma once

#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Platform/UI/TextRange.h"

#include <QColor>
#include <QList>
#include <QString>

namespace alerts {

// What one row of a message list shows for a stored alert message: the category's
// label, colour and icon, the title, the content with its coloured part, the time and
// the button. Plain data, so the texts are tested without a screen.
//
// Times are Beijing time (UTC+8) whatever zone the shared formatter was left in.
struct MessageRowTexts {
    QString nameText;        // category label
    QColor nameColor;
    QString iconName;        // empty: no icon
    QString title;
    QString content;
    QList<ui::TextRange> contentRanges; // the coloured part, when there is one
    QString timeText;        // insertTime as "yyyy-MM-dd HH:mm"
    QString buttonTitle;     // "查看行情" or "查看全文"
    bool showsPdfIcon = false;

    // The row of `message` in the list of category `listType`.
    [[nodiscard]] static MessageRowTexts make(const core::models::AlertMessageRecord &message, int listType);

    // The code as shown: everything up to and including the first "SH" removed, else
    // up to and including the first "SZ", else the code unchanged.
    [[nodiscard]] static QString displayCode(const QString &sCode);
    // The rule's short name ("股价上涨7%" ...); empty for rules outside 1 to 7.
    [[nodiscard]] static QString keyStringByPolicyType(int policyType);
    // Seconds since 1970 as "yyyy-MM-dd HH:mm" in Beijing time; empty without a time.
    [[nodiscard]] static QString formatTime(const std::optional<double> &seconds);
    // Whether the row's button opens something: `name` and `sCode` both present, not
    // empty and not the inbox's mark of a missing text.
    [[nodiscard]] static bool canOpen(const core::models::AlertMessageRecord &message);

    static const QColor kRed;
    static const QColor kGreen;
    static const QColor kBlack;
    // How the local inbox keeps a text the message lacked.
    static const QString kStoredMissingText;
};

} // namespace alerts

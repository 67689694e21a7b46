#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace stockdetail {

// The pieces of the text reader that need no screen: inflating a compressed text
// file, decoding it, recognising its addresses and building the page.

// Inflates a zlib or a gzip stream (the header tells which). Nothing for a corrupt or
// cut stream, for bytes after its end, or when the result would pass `maxSize` bytes.
[[nodiscard]] std::optional<QByteArray> inflateTextFile(const QByteArray &compressed,
                                                   qsizetype maxSize = 32 * 1024 * 1024);

// GB18030 (the 2000 edition) to text. Nothing when the bytes are not valid GB18030
// (including a character cut at the end).
[[nodiscard]] std::optional<QString> decodeGB18030(const QByteArray &bytes);

// The host-name fragment that marks the vendor's text-file host:
// QUILLMERE_TEXT_FILE_FRAGMENT, "/txt/news/" by default (the path where the
// local gateway serves them).
[[nodiscard]] QString textFileHostFragment();
// Whether a news item's address is a compressed text file (a plain substring test).
[[nodiscard]] bool isTextFileAddress(const QString &address);

// The reader's page: title, "来源:" with source and time, then the text. Every part
// is HTML-escaped, so a title holding "<script>" shows as text.
[[nodiscard]] QString textFilePage(const QString &title, const QString &source, const QString &time,
                                      const QString &text);

} // namespace stockdetail

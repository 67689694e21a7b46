#include "Classes/Core/BaseUI/HighLightKeyword.h"

#include "Platform/UI/Web/WebView.h"
#include "Resources/Resources.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

namespace core::baseui {

namespace {

Q_LOGGING_CATEGORY(lcHighlight, "qm.baseui.highlight")

const QString kScriptPath = QStringLiteral(":/scripts/HighLightKeyword.js");
const QString kHighlightCall = QStringLiteral("MyApp_HighlightAllOccurencesOfString(%1)");
const QString kCountExpression = QStringLiteral("MyApp_SearchResultCount");
const QString kRemoveCall = QStringLiteral("MyApp_RemoveAllHighlights()");

QString highlightScript()
{
    qmres::init();
    QFile file(kScriptPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcHighlight) << "cannot read" << kScriptPath;
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString javaScriptStringLiteral(const QString &text)
{
    // A JSON string is a valid script string; the two line separators that older
    // engines do not accept inside one are escaped as well.
    QString json = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    json = json.mid(1, json.size() - 2); // drop the array's brackets
    json.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    json.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return json;
}

void highlightAllOccurrencesOfString(ui::WebView *webView, const QString &keyword, std::function<void(int)> completion)
{
    if (!webView) {
        if (completion)
            completion(0);
        return;
    }
    // The engine runs the three scripts in order, so the count is read after the highlight.
    webView->evaluateJavaScript(highlightScript());
    webView->evaluateJavaScript(kHighlightCall.arg(javaScriptStringLiteral(keyword)));
    webView->evaluateJavaScript(kCountExpression, [completion = std::move(completion)](const QVariant &result) {
        if (completion)
            completion(result.toInt());
    });
}

void removeAllHighlights(ui::WebView *webView)
{
    if (webView)
        webView->evaluateJavaScript(kRemoveCall);
}

} // namespace core::baseui

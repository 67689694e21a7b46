#include "Classes/WatchList/QVNPortifolioSearchViewModel.h"

#include "Classes/Core/RealTime/QVNWebSocketManager.h"

rx::Signal<QVNWebSocketMessage> QVNPortifolioSearchViewModel::searchStockWithKey(const QString &key) const
{
    auto &manager = QVNWebSocketManager::shareManager();
    manager.cancelWithQid(kSearchQid);
    // The text goes as typed, not percent-encoded. Both values are filled in one pass,
    // so a "%1" typed by the user stays text.
    manager.sendData(QStringLiteral("/kbspirit?input=%1&kuozhan=1&count=20&market=SH,SZ&type=0&qid=%2")
                         .arg(key, QString::number(kSearchQid)));
    return manager.callBackKbspirit();
}

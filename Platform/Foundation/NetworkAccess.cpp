#include "Platform/Foundation/NetworkAccess.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QThread>

namespace foundation {

QNetworkAccessManager *NetworkAccess::manager()
{
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    // Deliberately never deleted (see the header); a static pointer keeps it reachable.
    static QNetworkAccessManager *const kManager = new QNetworkAccessManager();
    return kManager;
}

} // namespace foundation

#pragma once

namespace core::storage {

// The statements DatabaseStore runs. Values are always bound to the "?" parameters,
// never written into the texts. The CREATE texts are kept exactly as the
// tables have always been made, since SQLite stores them in the file.

namespace database_sql {

constexpr char kCreatePortfolioStocks[] =
    "CREATE TABLE IF NOT EXISTS PortifolioStocks (ID INTEGER PRIMARY KEY AUTOINCREMENT, name "
    "TEXT,iCode TEXT,eCode TEXT,timestamp INTEGER)";
constexpr char kCreatePortfolioThemes[] =
    "CREATE TABLE IF NOT EXISTS PortifolioThemes (ID INTEGER PRIMARY KEY AUTOINCREMENT, name "
    "TEXT,iCode TEXT,eCode TEXT,leadStock TEXT,timestamp INTEGER)";
constexpr char kCreateAlertMessage[] =
    "CREATE TABLE IF NOT EXISTS AlertMessage (ID INTEGER PRIMARY KEY AUTOINCREMENT, name "
    "TEXT,sCode TEXT,price TEXT,policyType INTEGER,messageType INTEGER,time TEXT,pdfUrl TEXT, "
    "HasRead INTEGER,insertTime INTEGER)";
constexpr char kCreateNewStocks[] =
    "CREATE TABLE IF NOT EXISTS NewStocks (ID INTEGER PRIMARY KEY AUTOINCREMENT, eCode "
    "TEXT,iCode TEXT,ipoCode TEXT,ipoPrice TEXT,ipoPurchaseDate INTEGER,name TEXT, "
    "HasAddToCalendar INTEGER)";
// The IPO batch runs in one transaction; IMMEDIATE takes the write lock at once,
// waiting out another connection's lock with the busy time-out.
constexpr char kBeginTransaction[] = "BEGIN IMMEDIATE";
constexpr char kCommitTransaction[] = "COMMIT";
constexpr char kRollbackTransaction[] = "ROLLBACK";
constexpr char kAddPdfUrlColumn[] = "alter TABLE AlertMessage  add  column pdfUrl TEXT";
constexpr char kAlertMessageColumns[] = "select * from AlertMessage limit 0";

constexpr char kFindStock[] = "select * from PortifolioStocks where eCode = ?";
constexpr char kUpdateStock[] =
    "update PortifolioStocks set name = ?, iCode = ?, timestamp = ? where eCode = ?";
constexpr char kInsertStock[] =
    "insert into PortifolioStocks(name,iCode,eCode,timestamp) values(?,?,?,?)";
constexpr char kTopStock[] = "update PortifolioStocks set timestamp = ? where eCode = ?";
constexpr char kDeleteStock[] = "delete from PortifolioStocks where eCode = ?";
constexpr char kAnyStock[] = "select * from PortifolioStocks";
constexpr char kDeleteAllStocks[] = "delete from PortifolioStocks";
constexpr char kAllStocks[] = "select * from PortifolioStocks order by timestamp desc";

constexpr char kFindThemeByICode[] = "select * from PortifolioThemes where iCode = ?";
constexpr char kFindThemeByECode[] = "select * from PortifolioThemes where eCode = ?";
constexpr char kUpdateTheme[] = "update PortifolioThemes set name = ?,  eCode = ?, leadStock = "
                                "?,timestamp = ? where iCode = ?";
constexpr char kInsertTheme[] =
    "insert into PortifolioThemes(name,iCode,eCode,leadStock,timestamp) values(?,?,?,?,?)";
constexpr char kTopTheme[] = "update PortifolioThemes set timestamp = ? where eCode = ?";
constexpr char kDeleteTheme[] = "delete from PortifolioThemes where iCode = ?";
constexpr char kAnyTheme[] = "select * from PortifolioThemes";
constexpr char kDeleteAllThemes[] = "delete from PortifolioThemes";
constexpr char kAllThemes[] = "select * from PortifolioThemes order by timestamp desc";

constexpr char kFindMessageByInsertTime[] = "select * from AlertMessage where insertTime = ?";
constexpr char kInsertMessage[] = "insert into "
                                  "AlertMessage(name,sCode,price,time,pdfUrl,messageType,"
                                  "policyType,HasRead,insertTime) values(?,?,?,?,?,?,?,?,?)";
constexpr char kMessagesOfType[] =
    "select * from AlertMessage where messageType = ? order by insertTime desc";
constexpr char kUnreadCount[] = "select count(*) from AlertMessage where HasRead = 0";
constexpr char kAnyMessage[] = "select * from AlertMessage";
constexpr char kReadAllMessages[] = "update AlertMessage set HasRead = 1";
// A read-back message carries its saving time in whole seconds, while the row
// keeps the fraction: match the whole second.
constexpr char kFindMessageInSecond[] =
    "select * from AlertMessage where insertTime >= ? and insertTime < ?";
constexpr char kDeleteMessageInSecond[] =
    "delete from AlertMessage where insertTime >= ? and insertTime < ?";
constexpr char kDeleteAllMessages[] = "delete from AlertMessage";

constexpr char kFindNewStock[] = "select * from NewStocks where eCode = ?";
constexpr char kInsertNewStock[] =
    "insert into "
    "NewStocks(eCode,iCode,ipoCode,ipoPrice,ipoPurchaseDate,name,HasAddToCalendar) "
    "values(?,?,?,?,?,?,?)";
constexpr char kNewStocksNotInCalendar[] = "select * from NewStocks where HasAddToCalendar = 0";
constexpr char kAllNewStocksInCalendar[] = "update NewStocks set HasAddToCalendar = 1";
constexpr char kAnyNewStock[] = "select * from NewStocks";
constexpr char kDeleteNewStocksBefore[] = "delete from NewStocks where ipoPurchaseDate < ?";

} // namespace database_sql

} // namespace core::storage

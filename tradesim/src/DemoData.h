#pragma once
// The desk's demo data: administrators, groups, sub-accounts, main accounts,
// exchanges, instruments, starting positions and the settlement statement
// template. Loaded once from a directory of UTF-8 files (see data/README.md);
// every text held here is GBK.
#include <string>
#include <vector>

namespace tradesim {

struct Administrator {
    std::string id;
    std::string password;
    std::string name;
    std::string scope;
    std::string refusal;  // empty, or the text every login of this administrator is refused with
    std::vector<std::string> groups;  // the groups this administrator manages
};

struct Group {
    std::string id;
    std::string name;
};

struct MainAccount {
    std::string code;
    std::string name;
};

struct SubAccount {
    std::string number;  // seven decimal digits
    std::string name;
    std::string group;
    std::string mainAccount;
    std::string remark;
    std::string password;      // trading password
    std::string fundPassword;  // funds password
    double preBalance = 0;     // equity at the end of the previous trading day
};

struct Exchange {
    std::string id;
    std::string name;
};

// Margin rates: by money (a ratio of the contract value) and per lot, each
// for long and short positions.
struct MarginRate {
    double longByMoney = 0;
    double longByVolume = 0;
    double shortByMoney = 0;
    double shortByVolume = 0;
};

// Commission rates: by money (a ratio of the traded amount) and per lot.
struct CommissionRate {
    double openByMoney = 0;
    double openByVolume = 0;
    double closeByMoney = 0;
    double closeByVolume = 0;
    double closeTodayByMoney = 0;
    double closeTodayByVolume = 0;
};

struct Instrument {
    std::string exchange;
    std::string code;
    std::string name;
    std::string product;
    char productClass = '1';  // '1' futures, '3' combination
    int multiplier = 1;
    double tick = 1;
    int delivery = 0;  // yyyymm
    double preSettlement = 0;
    double upperLimit = 0;
    double lowerLimit = 0;
    int maxLimitVolume = 500;
    int maxMarketVolume = 200;
    bool singleSide = false;    // margin is charged on the larger side of a product only
    MarginRate exchangeMargin;  // the exchange's rates
    MarginRate accountMargin;   // what the desk charges a sub-account
    CommissionRate commission;  // what the desk charges a sub-account
    std::string leg1, leg2;     // legs of a combination
};

// One open position as the day starts (a position detail).
struct StartPosition {
    std::string account;
    std::string instrument;
    char direction = '0';  // '0' buy, '1' sell
    char hedge = '1';      // '1' speculation, '2' arbitrage, '3' hedge
    int volume = 0;
    double openPrice = 0;
    std::string openDate;  // yyyymmdd; empty: opened on the trading day
    std::string tradeId;
    std::string combination;  // combination instrument the position is a leg of, or empty
    std::string combTradeId;
};

// One order of the trading day as the desk starts: what was entered and how
// far it got. Traded lots come with their trades at the order's price.
struct DayOrder {
    std::string account;
    std::string instrument;
    char direction = '0';  // '0' buy, '1' sell
    char offset = '0';     // '0' open, '1' close, '2' close today
    char hedge = '1';
    double price = 0;
    int volume = 0;
    int traded = 0;
    // 'q' queued, 'p' partly traded (the rest queued), 't' all traded,
    // 'c' cancelled (after `traded` lots), 'r' refused by the exchange.
    char state = 'q';
    std::string time;        // hh:mm:ss of the insertion
    std::string cancelTime;  // hh:mm:ss; cancelled orders only
    std::string text;        // GBK; the refusal's reason
};

// A deposit or withdrawal of the trading day, booked before the orders.
struct DayTransfer {
    std::string account;
    bool deposit = true;
    double amount = 0;
    std::string time;  // hh:mm:ss
};

// A booking of an earlier trading day (history.tsv), for that day's
// settlement statement: a trade, a money movement or the day's marking of the
// positions held.
struct PastEntry {
    std::string date;  // yyyymmdd
    std::string account;
    char kind = 't';  // 't' trade, 'd' deposit, 'w' withdrawal, 'm' marking
    std::string instrument;
    char direction = '0';  // '0' buy, '1' sell
    char offset = '0';     // '0' open, '1' close, '2' close today
    double price = 0;
    int volume = 0;
    // A close's profit, the money moved, or the day's position profit.
    double amount = 0;
};

struct DeskSettings {
    std::string tradingDay;  // yyyymmdd; empty: the current date
    // Earlier trading days that have a settlement statement (yyyymmdd, oldest
    // first); empty: the five weekdays before the trading day.
    std::vector<std::string> pastDays;
    std::string company;  // heading of the settlement statements
    char marginPriceType = '1';
    char algorithm = '1';
    char availIncludeCloseProfit = '0';
    // Risk degrees (margin / equity) whose crossing pushes a risk record.
    std::vector<double> riskLevels;
};

// At time, the instruments of an exchange change status.
struct SessionTime {
    std::string exchange;
    std::string time;   // hh:mm:ss
    char status = '2';  // '1' auction, '2' continuous, '3' break, '4' closed
};

struct DemoData {
    DeskSettings settings;
    std::vector<Administrator> administrators;
    std::vector<Group> groups;
    std::vector<MainAccount> mainAccounts;
    std::vector<SubAccount> subAccounts;
    std::vector<Exchange> exchanges;
    std::vector<Instrument> instruments;  // futures first, then combinations
    std::vector<StartPosition> positions;
    std::vector<DayOrder> orders;  // in the order they were entered
    std::vector<DayTransfer> transfers;
    std::vector<SessionTime> sessions;
    std::vector<PastEntry> history;  // in the order of the file
    std::string settlementTemplate;  // GBK, lines ending in CR LF

    Administrator* FindAdministrator(const std::string& id);
    const Group* FindGroup(const std::string& id) const;
    const MainAccount* FindMainAccount(const std::string& code) const;
    SubAccount* FindSubAccount(const std::string& number);
    const SubAccount* FindSubAccount(const std::string& number) const;
    const Exchange* FindExchange(const std::string& id) const;
    const Instrument* FindInstrument(const std::string& code) const;
};

// Loads the files of directory into *data. On failure *error names the file,
// the line and what is wrong.
bool LoadDemoData(const std::string& directory, DemoData* data, std::string* error);

}  // namespace tradesim

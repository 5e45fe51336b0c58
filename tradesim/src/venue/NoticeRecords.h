#pragma once
// The pushed notifications: orders (O), trades (T), failed cancels (F), risk
// records (R), instrument status (S), trading notices (M), transfers (B) and
// sub-account records (I). Order and trade notices of a main account carry
// "0" as investor and the main account's code further on.
#include <string>

#include "venue/MatchingEngine.h"
#include "venue/Trade.h"

namespace tradesim {
namespace venue {

// mainAccount empty: the notice for the order's sub-account.
std::string OrderNotice(const std::string& tradingDay, const Order& order,
                        const std::string& mainAccount = std::string());
std::string TradeNotice(const Trade& trade, const std::string& mainAccount = std::string());
std::string FailedCancelNotice(const CancelTicket& cancel, int errorId,
                               const std::string& errorText);

struct RiskNote {
    std::string account;
    std::string exchange;
    std::string instrument;
    char direction = '\0';
    char offset = '\0';
    char hedge = '\0';
    int volume = 0;
    double price = 0;
    char priceType = '\0';
    std::string message;  // GBK, at most 256 bytes are sent
    std::string date;     // yyyymmdd
    std::string time;     // hh:mm:ss
    std::string serial;
    std::string userId;
};
std::string RiskNotice(const RiskNote& note);

// status: '1' auction, '2' continuous, '4' closed, anything else no trading.
std::string StatusNotice(const std::string& exchange, char status, const std::string& enterTime,
                         const std::string& instrument, int segment, char reason);

std::string TradingNotice(int sequence, const std::string& investor, const std::string& sender,
                          const std::string& sendTime, const std::string& content);

// Trade codes of a transfer.
constexpr int kTransferIn = 202001;   // bank to futures: a deposit
constexpr int kTransferOut = 202002;  // futures to bank: a withdrawal
struct TransferNote {
    std::string account;      // sub-account number; empty for a main account
    std::string mainAccount;  // the main account's code when account is empty
    int tradeCode = kTransferIn;
    std::string date;
    std::string time;
    std::string serial;
    double amount = 0;
    double priorityCapital = 0;
    double initialInvestment = 0;
};
std::string TransferNotice(const TransferNote& note);

std::string SubAccountNotice(const std::string& number, const std::string& group,
                             const std::string& name, const std::string& remark);

}  // namespace venue
}  // namespace tradesim

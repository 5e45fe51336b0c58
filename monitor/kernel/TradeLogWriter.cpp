/*
 * Formats each trade-log record as a '|'-separated GBK text and hands it to the bound tallylog
 * function together with the writer's handle. Each named operation picks a record code and builds
 * its text with Format, a printf wrapper. OrEmpty turns null text arguments into empty ones, and
 * OriginText turns an origin into one of two fixed words. Log sends one text, while Logs passes
 * two texts as an array of two so the prefix and the free text stay separate pieces.
 * SettingsRecordText flattens KernelSettings into the positional 3004 record.
 */
#include "kernel/TradeLogWriter.h"

#include <cstdarg>
#include <cstdio>

#include "model/KernelSettings.h"

namespace {

// GBK texts of the records.
constexpr const char* kManual = "\xca\xd6\xb6\xaf";     // 手动
constexpr const char* kAutomatic = "\xd7\xd4\xb6\xaf";  // 自动
// "系统内存不足"
constexpr const char* kNoMemory = "\xcf\xb5\xcd\xb3\xc4\xda\xb4\xe6\xb2\xbb\xd7\xe3";

// The attribute lets GCC and Clang check every format string against its arguments.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The list is copied before the sizing pass, because a va_list cannot be used again once
    // vsnprintf has consumed it.
    va_copy(again, args);
    // With a null buffer of size 0, vsnprintf only measures: it returns the length without the
    // terminator, or a negative value on an encoding error.
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    // A zero or negative length gives an empty string.
    if (length > 0) {
        // One extra byte is reserved for the terminator vsnprintf always writes, then dropped
        // again; a length of 5 needs 6 bytes.
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(&text[0], text.size(), format, again);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
    return text;
}

const char* OriginText(RequestOrigin origin) {
    // Any value other than Manual is written as automatic.
    return origin == RequestOrigin::Manual ? kManual : kAutomatic;
}

const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

const char* ShortageText(ShortageList list) {
    switch (list) {
        case ShortageList::Orders:
            // 2|内存不足，部分委托未能保存
            return "2|\xc4\xda\xb4\xe6\xb2\xbb\xd7\xe3\xa3\xac\xb2\xbf\xb7\xd6\xce\xaf\xcd\xd0\xce"
                   "\xb4\xc4\xdc\xb1\xa3\xb4\xe6";
        case ShortageList::Trades:
            // 2|内存不足，部分成交未能保存
            return "2|\xc4\xda\xb4\xe6\xb2\xbb\xd7\xe3\xa3\xac\xb2\xbf\xb7\xd6\xb3\xc9\xbd\xbb\xce"
                   "\xb4\xc4\xdc\xb1\xa3\xb4\xe6";
        case ShortageList::Positions:
            // 2|内存不足，部分持仓未能保存
            return "2|\xc4\xda\xb4\xe6\xb2\xbb\xd7\xe3\xa3\xac\xb2\xbf\xb7\xd6\xb3\xd6\xb2\xd6\xce"
                   "\xb4\xc4\xdc\xb1\xa3\xb4\xe6";
        case ShortageList::Details:
            // 2|内存不足，部分持仓明细未能保存
            return "2|\xc4\xda\xb4\xe6\xb2\xbb\xd7\xe3\xa3\xac\xb2\xbf\xb7\xd6\xb3\xd6\xb2\xd6\xc3"
                   "\xf7\xcf\xb8\xce\xb4\xc4\xdc\xb1\xa3\xb4\xe6";
        case ShortageList::RiskRecords:
            // 2|内存不足，部分风控记录未能保存
            return "2|\xc4\xda\xb4\xe6\xb2\xbb\xd7\xe3\xa3\xac\xb2\xbf\xb7\xd6\xb7\xe7\xbf\xd8\xbc"
                   "\xc7\xc2\xbc\xce\xb4\xc4\xdc\xb1\xa3\xb4\xe6";
    }
    // Reached only for a value outside the five lists; such a value still logs the "2|" prefix
    // with no text.
    return "2|";
}

// Flags stored as int32_t are logged as 0 or 1, so a stored 5 is written as 1.
int Flag(int32_t value) {
    return value != 0 ? 1 : 0;
}

}  // namespace

void TradeLogWriter::Log(int code, const std::string& text) const {
    if (handle_ != nullptr && api_.Log != nullptr) {
        api_.Log(handle_, code, text.c_str(), 0, 0);
    }
}

void TradeLogWriter::Logs(int code, const std::string& first, const std::string& second) const {
    if (handle_ != nullptr && api_.Logs != nullptr) {
        // The pointers stay valid only during this call, while first and second are alive.
        const char* texts[2] = {first.c_str(), second.c_str()};
        api_.Logs(handle_, code, texts, 2, 0, 0);
    }
}

void TradeLogWriter::MemoryShortage(ShortageList list) const {
    Log(kLogNotice, ShortageText(list));
}

// The exchange identifier is inserted by %s; a null identifier leaves that spot empty.
void TradeLogWriter::CloseTodayReplaced(const char* exchange) const {
    // 0|市场%s无需使用平今，以平仓代替
    Log(kLogNotice,
        Format("0|\xca\xd0\xb3\xa1%s\xce\xde\xd0\xe8\xca\xb9\xd3\xc3\xc6\xbd\xbd\xf1\xa3"
               "\xac\xd2\xd4\xc6\xbd\xb2\xd6\xb4\xfa\xcc\xe6",
               OrEmpty(exchange)));
}

void TradeLogWriter::DiskSpace(char drive, int32_t freeMegabytes) const {
    // %c followed by ':' gives the drive; for example, drive 'C' with 512 MB free logs
    // "1|C:|512M".
    Log(kLogDiskSpace, Format("1|%c:|%iM", drive, static_cast<int>(freeMegabytes)));
}

void TradeLogWriter::Version() const {
    // The three numbers come from the header's version constants, joined by dots.
    Log(kLogVersion, Format("0|%u.%u.%u", kVersionMajor, kVersionMinor, kVersionBuild));
}

void TradeLogWriter::Settings(const KernelSettings& settings) const {
    Log(kLogSettings, SettingsRecordText(settings));
}

void TradeLogWriter::OrderRequest(const char* instrument, char direction, char offset, char hedge,
                                  double price, int volume, RequestOrigin origin) const {
    // The price always has three decimals, so 3500.5 is written as 3500.500. Direction, offset and
    // hedge are single characters.
    Log(kLogOrderRequest, Format("%s|%c|%c|%c|%.3f|%i|%s", OrEmpty(instrument), direction, offset,
                                 hedge, price, volume, OriginText(origin)));
}

void TradeLogWriter::OrderRefused(const char* text) const {
    // The prefix "1||" and the refusal go as two separate texts instead of being joined into one.
    Logs(kLogOrderResult, "1||", OrEmpty(text));
}

void TradeLogWriter::OrderAccepted(int orderNumber) const {
    // The order number is formatted on its own and sent as the second text after the "0|" prefix.
    Logs(kLogOrderResult, "0|", Format("%i", orderNumber));
}

void TradeLogWriter::CancelRequest(int orderNumber, RequestOrigin origin) const {
    Log(kLogCancelRequest, Format("%i|%s", orderNumber, OriginText(origin)));
}

void TradeLogWriter::CancelFailed(int error) const {
    Log(kLogCancelRefused, Format("1|%i", error));
}

void TradeLogWriter::CancelFailedText(const char* text) const {
    Log(kLogCancelRefused, Format("1|%s", OrEmpty(text)));
}

void TradeLogWriter::CancelRejected(const char* text) const {
    // Unlike the other operations, a null rejection text logs the out-of-memory message instead of
    // an empty string.
    Logs(kLogCancelRefused, "1|", text != nullptr ? text : kNoMemory);
}

void TradeLogWriter::TaskProgress(int sequence, int type, TaskLevel level, const char* text) const {
    // The level is written as its number: 0, 1 or 2.
    Log(kLogTaskProgress,
        Format("%i|%i|%i|%s", sequence, type, static_cast<int>(level), OrEmpty(text)));
}

void TradeLogWriter::TaskRefused(int sequence, int type, const char* text) const {
    // The level 2 is fixed inside the prefix, and the bridge's text follows as the second piece.
    Logs(kLogTaskProgress, Format("%i|%i|2|", sequence, type), OrEmpty(text));
}

void TradeLogWriter::TasksFinished() const {
    // 0||0|所有任务均已结束
    Log(kLogTaskProgress, "0||0|\xcb\xf9\xd3\xd0\xc8\xce\xce\xf1\xbe\xf9\xd2\xd1\xbd\xe1\xca\xf8");
}

void TradeLogWriter::TasksFinishedWithFailures(int failed) const {
    // 0||1|所有任务均已结束，其中%i个任务失败
    Log(kLogTaskProgress,
        Format("0||1|\xcb\xf9\xd3\xd0\xc8\xce\xce\xf1\xbe\xf9\xd2\xd1\xbd\xe1\xca\xf8\xa3\xac\xc6"
               "\xe4\xd6\xd0%i\xb8\xf6\xc8\xce\xce\xf1\xca\xa7\xb0\xdc",
               failed));
}

void TradeLogWriter::TasksAborted() const {
    // 0||1|用户中止了所有任务
    Log(kLogTaskProgress,
        "0||1|\xd3\xc3\xbb\xa7\xd6\xd0\xd6\xb9\xc1\xcb\xcb\xf9\xd3\xd0\xc8\xce\xce\xf1");
}

void TradeLogWriter::MarketOpened(const char* exchangeName) const {
    Log(kLogMarketStatus, Format("1|%s", OrEmpty(exchangeName)));
}

void TradeLogWriter::MarketClosed(const char* exchangeName) const {
    Log(kLogMarketStatus, Format("2|%s", OrEmpty(exchangeName)));
}

void TradeLogWriter::MarketStatusCleared() const {
    Log(kLogMarketStatus, "0|");
}

void TradeLogWriter::SplitOrderRequest(const char* instrument, char direction, char hedge,
                                       double price, int volume, int closeToday, int close,
                                       int open) const {
    // The three lot counts (close-today, close, open) follow the total volume in that order.
    Log(kLogSplitOrder, Format("%s|%c|%c|%.3f|%i|%i|%i|%i", OrEmpty(instrument), direction, hedge,
                               price, volume, closeToday, close, open));
}

std::string SettingsRecordText(const KernelSettings& s) {
    // The fields are positional: 34 values plus a fixed 0 between stopExpiredDefault and
    // dblclkToOrder make 35 fields. Inserting or moving an argument shifts every later field.
    // hedgec is the only field written as a character.
    return Format(
        "%i|%i|%i|%i|%i|%i|%i|"  // order entry flags
        "%i|%i|%c|"              // default price, price offset, hedge
        "%i|%i|%i|%i|%i|"        // quick close
        "%i|%i|%i|%i|%i|%i|%i|"  // stop loss
        "%i|%i|%i|%i|%i|%i|%i|"  // take profit
        "%i|0|%i|%i|%i|%i|",
        Flag(s.noConfirm), Flag(s.directCancelOrder), Flag(s.resetToNow), Flag(s.resetToOpen),
        Flag(s.showBSOnClick), Flag(s.autopending), Flag(s.pendingNotify),
        static_cast<int>(s.defaultPrice), static_cast<int>(s.priceOffsetM), s.hedgec,
        static_cast<int>(s.expressPrice), static_cast<int>(s.priceOffsetE),
        static_cast<int>(s.timeOutE), Flag(s.reInputOrderE), static_cast<int>(s.maxReInputOffsetE),
        static_cast<int>(s.stopTriggerMethodL), static_cast<int>(s.stopTriggerL),
        static_cast<int>(s.stopLPrice), static_cast<int>(s.priceOffsetL),
        static_cast<int>(s.timeOutL), Flag(s.reInputOrderL), static_cast<int>(s.maxReInputOffsetL),
        static_cast<int>(s.stopTriggerMethodP), static_cast<int>(s.stopTriggerP),
        static_cast<int>(s.stopPPrice), static_cast<int>(s.priceOffsetP),
        static_cast<int>(s.timeOutP), Flag(s.reInputOrderP), static_cast<int>(s.maxReInputOffsetP),
        static_cast<int>(s.stopExpiredDefault), Flag(s.dblclkToOrder), Flag(s.autoCancel),
        Flag(s.directModifyOrder), Flag(s.avoidSelfTrading));
}

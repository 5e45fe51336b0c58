#pragma once
// Test doubles for the kernel: a clock that moves only when told, a sink that
// records what the kernel says, and a bridge table of plain functions whose
// behaviour and calls live in one global state.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "GbkBytes.h"
#include "TradeBridgeApi.h"
#include "kernel/TimeSource.h"
#include "model/MessageSink.h"

class ManualTime : public TimeSource {
  public:
    uint32_t TickCount() override { return tick; }
    LocalTime Now() override { return now; }

    uint32_t tick = 1;
    LocalTime now{2024, 1, 31, 9, 0, 0};
};

struct Notify {
    bool posted;
    int code;
    int hi;
    intptr_t data;
    std::string text = {};  // codes 0 and 1: the GBK text lParam pointed at
    bool operator==(const Notify& other) const {
        return posted == other.posted && code == other.code && hi == other.hi && data == other.data;
    }
};

struct Box {
    std::wstring text;
    BoxKind kind;
    bool startupFailure;
};

class RecordingSink : public MessageSink {
  public:
    void SendNotify(int code, int hi, intptr_t data) override {
        notifies.push_back({false, code, hi, data, TextOf(code, data)});
    }
    void PostNotify(int code, int hi, intptr_t data) override {
        notifies.push_back({true, code, hi, data, TextOf(code, data)});
    }
    static std::string TextOf(int code, intptr_t data) {
        return (code == 0 || code == 1) && data != 0 && data != -1
                   ? std::string(reinterpret_cast<const char*>(data))
                   : std::string();
    }
    void PlaySoundFile(const char* path) override { sounds.push_back(path); }
    void ShowMessage(const wchar_t* text, BoxKind kind, bool startupFailure) override {
        boxes.push_back({text, kind, startupFailure});
    }
    // The notifications with this code, in order.
    std::vector<Notify> WithCode(int code) const {
        std::vector<Notify> found;
        for (const Notify& n : notifies) {
            if (n.code == code) {
                found.push_back(n);
            }
        }
        return found;
    }
    void Clear() {
        notifies.clear();
        sounds.clear();
        boxes.clear();
    }

    std::vector<Notify> notifies;
    std::vector<std::string> sounds;
    std::vector<Box> boxes;
};

struct ExchangeTimeCall {
    int index;
    int hhmmss;
    uint32_t tick;
};

struct SinglePositionCall {
    int accountId;
    std::string accountCode;
    std::string instrument;
    char direction;
    char hedge;
    int reserved;
};

// What the fake bridge answers and what it was asked.
struct FakeBridgeState {
    int version = BRIDGE_DLL_VERSION;
    int tradeSystemType = 0;
    int tradeDate = 20240131;
    std::string investorId = "admin";
    bool exchangePresent[BRIDGE_EXCHANGE_COUNT] = {true, true, true, true, true};
    BridgeExchange exchanges[BRIDGE_EXCHANGE_COUNT] = {};
    // SetExchangeTime moves the synchronisation like the real bridge.
    bool followSetExchangeTime = true;

    std::vector<ExchangeTimeCall> exchangeTimeCalls;
    std::vector<SinglePositionCall> singlePositionCalls;
    std::vector<void*> freed;
    int finalizeCount = 0;

    // The load queries: each call is written down as its name and arguments
    // ("QueryOrder 1001 S1001 1") and answers results[name], else queryResult.
    int queryResult = BRIDGE_ERR_UNSUPPORTED;
    int ready = 1;  // IsReady
    std::map<std::string, int> results;
    std::vector<std::string> queries;
    int exchangeRank(const char* exchange) const;
};

// The state the table's functions use; reset by MakeFakeBridgeApi.
FakeBridgeState& FakeBridge();
// A table with every operation set; fields can be cleared afterwards.
TradeBridgeApi MakeFakeBridgeApi();

// A fresh directory under the temporary directory, removed at the end; paths
// in Windows form with a trailing backslash.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + name; }

  private:
    std::string path_;
};

// The records of a trade log as tallyview -u prints them (next to this
// program), each line without its time stamp: code, tab, texts. False when
// tallyview cannot run or reports the file as unreadable or damaged.
bool ReadTradeLog(const std::string& path, std::vector<std::string>* lines);

// Writes a whole text file (bytes as given).
void WriteTextFile(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);

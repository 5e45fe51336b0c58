// trade_detail_bench: the trade details window's models without a window.
//   build/bench/trade_detail_bench [--benchmark_repetitions=N ...]
// - one appended trade on a table that already holds a day of 20,000 trades
//   of one account, in 明细 and in 按合约汇总 (joining its group, or forming a
//   new one), against the refill of the whole day that it spares;
// - the rows of the position details pop-up of a main account with 1,000
//   sub-accounts that all hold the contract.
// The day grows by the appended trades; every 1,000 appends it is cut back to
// 20,000 and the table refilled, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "windows/PositionDetailRows.h"
#include "windows/TradeTable.h"

namespace {

constexpr int kDayTrades = 20000;
constexpr int kCutBack = 1000;
constexpr int kInstruments = 100;

// A small generator, so that every run sees the same day.
class Draw {
  public:
    unsigned operator()(unsigned n) {
        seed_ = seed_ * 1103515245u + 12345u;
        return (seed_ >> 16) % n;
    }

  private:
    unsigned seed_ = 20261214u;
};

TradeRecord MakeTrade(const char* instrument, Draw& draw, int number) {
    static const char kOffsets[] = {'0', '1', '3'};
    TradeRecord trade = {};
    std::snprintf(trade.instrument, sizeof trade.instrument, "%s", instrument);
    trade.direction = static_cast<char>('0' + draw(2));
    trade.offset = kOffsets[draw(3)];
    trade.hedge = draw(10) == 0 ? '3' : '1';
    std::snprintf(trade.tradeTime, sizeof trade.tradeTime, "%02u:%02u:%02u", (9 + draw(6)) % 24u,
                  draw(60) % 60u, draw(60) % 60u);
    std::snprintf(trade.tradeId, sizeof trade.tradeId, "%12i", 100000 + number);
    trade.orderNumber = number;
    trade.volume = 1 + static_cast<int>(draw(10));
    trade.price = 2000 + 10 * draw(kInstruments) + 0.2 * draw(100);
    trade.commission = 0.01 * draw(2000);
    return trade;
}

std::string InstrumentName(const char* prefix, int k) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%04d", prefix, k);
    return name;
}

// The account's day and its table; the trades to append come ready made.
struct TradeDay {
    RecordList<TradeRecord> trades{256};
    TradeTable table;
    std::vector<TradeRecord> coming;

    explicit TradeDay(bool newGroups) {
        Draw draw;
        for (int k = 0; k < kDayTrades; ++k) {
            trades.Append(MakeTrade(
                InstrumentName("m", static_cast<int>(draw(kInstruments))).c_str(), draw, k + 1));
        }
        for (int k = 0; k < kCutBack; ++k) {
            TradeRecord trade;
            if (newGroups) {
                // A contract the day has not seen yet.
                trade = MakeTrade(InstrumentName("x", k).c_str(), draw, kDayTrades + k + 1);
            } else {
                // The group of a trade of the day.
                const TradeRecord& known = trades[static_cast<int>(draw(kDayTrades))];
                trade = MakeTrade(known.instrument, draw, kDayTrades + k + 1);
                trade.direction = known.direction;
                trade.offset = known.offset;
                trade.hedge = known.hedge;
            }
            coming.push_back(trade);
        }
    }
    void CutBack(TradeView view) {
        while (trades.Size() > kDayTrades) {
            trades.RemoveAt(trades.Size() - 1);
        }
        table.Fill(&trades, view);
    }
};

void AppendOne(benchmark::State& state, TradeView view, bool newGroups) {
    TradeDay day(newGroups);
    day.CutBack(view);
    const TradeTable::Change expected = view == TradeView::Detail || newGroups
                                            ? TradeTable::Change::Inserted
                                            : TradeTable::Change::Rewritten;
    size_t next = 0;
    long unexpected = 0;
    for (auto _ : state) {
        if (next == day.coming.size()) {
            state.PauseTiming();
            day.CutBack(view);
            next = 0;
            state.ResumeTiming();
        }
        const int index = day.trades.Append(day.coming[next++]);
        const TradeTable::Update update = day.table.Append(day.trades, index);
        benchmark::DoNotOptimize(update);
        unexpected += update.change != expected;
    }
    if (unexpected != 0) {
        state.SkipWithError("an append took another path than the one measured");
    }
    state.counters["rows"] = day.table.RowCount();
}

void BM_AppendDetail(benchmark::State& state) {
    AppendOne(state, TradeView::Detail, false);
}
void BM_AppendJoinsGroup(benchmark::State& state) {
    AppendOne(state, TradeView::ByContract, false);
}
void BM_AppendFormsGroup(benchmark::State& state) {
    AppendOne(state, TradeView::ByContract, true);
}

void Refill(benchmark::State& state, TradeView view) {
    TradeDay day(false);
    for (auto _ : state) {
        day.table.Fill(&day.trades, view);
        benchmark::DoNotOptimize(day.table.RowCount());
    }
    state.counters["rows"] = day.table.RowCount();
}
void BM_RefillDetail(benchmark::State& state) {
    Refill(state, TradeView::Detail);
}
void BM_RefillByContract(benchmark::State& state) {
    Refill(state, TradeView::ByContract);
}

// The names are ASCII here; the program converts them from GBK.
std::wstring Widen(const char* text) {
    std::wstring wide;
    for (; *text != '\0'; ++text) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    }
    return wide;
}

PositionRecord MakePosition(const char* instrument, char direction, char dateKind, int volume) {
    PositionRecord position = {};
    std::snprintf(position.instrument, sizeof position.instrument, "%s", instrument);
    position.direction = direction;
    position.dateKind = dateKind;
    position.hedge = '1';
    position.volume = volume;
    position.frozen = volume / 3;
    position.openAverage = 3500.4;
    position.holdingAverage = 3501.2;
    position.margin = 3500.0 * volume * 10 * 0.1;
    return position;
}

// A main account, its sub-accounts (each holding rb2510 long today and
// earlier, short, and another contract) and as many of another main account.
void BM_PositionDetailRows(benchmark::State& state) {
    const int subs = static_cast<int>(state.range(0));
    AccountNode main;
    std::snprintf(main.code, sizeof main.code, "M001");
    std::vector<std::unique_ptr<AccountNode>> nodes;
    RecordList<AccountNode*> subAccounts{64};
    for (int k = 0; k < 2 * subs; ++k) {
        auto node = std::make_unique<AccountNode>();
        node->id = 1000001 + k;
        std::snprintf(node->name, sizeof node->name, "sub-%06d", k);
        std::snprintf(node->mainCode, sizeof node->mainCode, "%s", k % 2 == 0 ? "M001" : "M002");
        node->positions.Append(MakePosition("IF2506", '2', 1, 2));
        node->positions.Append(MakePosition("rb2510", '2', 1, 5 + k % 7));
        node->positions.Append(MakePosition("rb2510", '2', 2, 1 + k % 3));
        node->positions.Append(MakePosition("rb2510", '3', 1, 3));
        subAccounts.Append(node.get());
        nodes.push_back(std::move(node));
    }
    size_t rows = 0;
    for (auto _ : state) {
        const std::vector<PositionDetailRow> built =
            BuildPositionDetailRows(subAccounts, main, "rb2510", '2', Widen);
        rows = built.size();
        benchmark::DoNotOptimize(built.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["listed"] = static_cast<double>(subAccounts.Size());
}

}  // namespace

BENCHMARK(BM_AppendDetail);
BENCHMARK(BM_AppendJoinsGroup);
BENCHMARK(BM_AppendFormsGroup);
BENCHMARK(BM_RefillDetail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefillByContract)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PositionDetailRows)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

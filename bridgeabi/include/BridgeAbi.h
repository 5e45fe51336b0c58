// Binary interface between the desktop program and tradebridge.dll: the exported
// operations (one function-pointer type each, looked up by name), the records the
// bridge posts to the kernel window as message 2024 and hands back through
// TraderDllFree, the event kinds and the failure codes of TradeInitialize.
//
// Plain C: both sides include this header. Text fields are GBK, zero-terminated
// inside their fixed width; integers are little-endian 32-bit; reals are doubles;
// prices inside quotes are int32 holding price x 1000.
//
// Signatures marked "provisional" may still change; everything else is fixed.
#ifndef QOR_BRIDGE_ABI_H
#define QOR_BRIDGE_ABI_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#define QOR_ABI_ASSERT(cond, text) static_assert(cond, text)
#else
#define QOR_ABI_ASSERT(cond, text) _Static_assert(cond, text)
#endif

#if defined(_WIN32)
#define QOR_BRIDGE_CALL __cdecl
#else
#define QOR_BRIDGE_CALL
#endif

// ---------------------------------------------------------------------------
// Constants

#define BRIDGE_DLL_NAME "tradebridge.dll"
#define BRIDGE_DLL_VERSION 1039
#define BRIDGE_EVENT_MESSAGE 2024 /* WM_USER + 1000 */

// TradeInitialize results other than 0. An earlier session is ended first.
#define BRIDGE_INIT_NO_CORE 0x7FFFFFFA      /* not returned (no frontapi.dll: no load) */
#define BRIDGE_INIT_FAILED 0x7FFFFFFB       /* no such group, or no usable server in it */
#define BRIDGE_INIT_LOGIN_FAILED 0x7FFFFFFC /* no window, account or password given */
#define BRIDGE_INIT_INTERNAL 0x7FFFFFFD     /* unexpected failure */
#define BRIDGE_INIT_NO_MEMORY 0x7FFFFFFE    /* memory ran out; the API object was not made */

// Error numbers returned by queries and operations (shown by the caller as "(%i)").
#define BRIDGE_ERR_NOT_CONNECTED (-1) /* not logged in or the request could not be sent */
#define BRIDGE_ERR_QUEUE_FULL (-2)    /* the trading library's local queue is full */
#define BRIDGE_ERR_BAD_ARGUMENT (-3)
#define BRIDGE_ERR_NO_MEMORY (-4)
#define BRIDGE_ERR_BUSY (-5)        /* a query of the same kind is still running */
#define BRIDGE_ERR_UNSUPPORTED (-6) /* the service offers no such operation */

// Connection states (kind 2, lParam).
#define BRIDGE_STATE_CONNECTED 1
#define BRIDGE_STATE_BROKEN (-1)       /* network broken, reconnecting */
#define BRIDGE_STATE_DISCONNECTED (-2) /* disconnected by the server */

// Settlement statement kinds (QuerySettlementInfo).
#define BRIDGE_STATEMENT_MONTHLY 0 /* month yyyymm */
#define BRIDGE_STATEMENT_DAILY 1   /* date yyyymmdd */

// Market open / close (kind 30, lParam low word; high word = exchange index).
#define BRIDGE_MARKET_OPEN 1
#define BRIDGE_MARKET_CLOSE 2

#define BRIDGE_TEXT_SIZE 256         /* OrderInsert text buffer, text records */
#define BRIDGE_INVESTOR_NAME_SIZE 64 /* GetInvestor name buffer */
#define BRIDGE_INVESTOR_ID_SIZE 16   /* GetInvestor identifier buffer */
#define BRIDGE_TRADE_DATE_SIZE 9     /* GetTradeDate buffer: "yyyymmdd" */
#define BRIDGE_SYSTEM_NAME_SIZE 64   /* Get(Short)NameOfTradeSystem buffer */
#define BRIDGE_SERVER_NAME_SIZE 260  /* GetServerName buffer */
#define BRIDGE_MAX_SUBSCRIBABLE 4096 /* upper bound of GetMaxSubscribable */
#define BRIDGE_EXCHANGE_COUNT 5      /* GetExchange indices 0..4 */

// ---------------------------------------------------------------------------
// Event kinds: BridgeEvent wParam = MAKEWPARAM(kind, channel).
//
// Query answers: one event per record, then the step's end marker: a null
// record on channel 0 for kinds 10, 11, 12, 13, 17, 18, 31, 41, 42, 43; for
// kind 8 a ContractEvent with an empty instrument (per account). Kinds 4, 15,
// 16, 32, 33 and 34 answer with a single record and no end marker (16: none
// when the position does not exist).
// Failures: the query's kind on channel 1 with a BridgeTextEvent (kind 4: a
// SettlementEvent), or a null record when memory ran out; nothing follows.
// A refused login: kind 45 (channel 1) with the service's text, then kind 9
// on channel 1 with the same text as a BridgeTextEvent.
// Group accounts (42): the sub-accounts, then one record per main account they
// name (number 0, code = name = the main-account code), then the end marker.
// A refused insertion: kind 21 with the order as rejected (order status '5',
// submit status '4', the text as status message), then kind 6.

enum BridgeEventKind {
    BRIDGE_EV_CONNECTION = 2,      /* lParam = state, channel = connection number */
    BRIDGE_EV_CONNECTING = 3,      /* channel = server number, lParam = 0 */
    BRIDGE_EV_SETTLEMENT = 4,      /* SettlementEvent */
    BRIDGE_EV_INSERT_REJECTED = 6, /* failure channel; record = text (BridgeTextEvent) */
    BRIDGE_EV_CANCEL_REJECTED = 7, /* failure channel; record = CancelRejectEvent */
    BRIDGE_EV_CONTRACT = 8,        /* ContractEvent; empty instrument = end of the account */
    BRIDGE_EV_INVESTOR = 9,        /* InvestorEvent; failure channel: BridgeTextEvent */
    BRIDGE_EV_FUNDS = 10,          /* path text + FundsRecord (see FundsEvent) */
    BRIDGE_EV_POSITION = 11,       /* PositionEvent */
    BRIDGE_EV_TRADE = 12,          /* TradeRecord (query) */
    BRIDGE_EV_ORDER = 13,          /* OrderRecord (query) */
    BRIDGE_EV_PASSWORD = 14,
    BRIDGE_EV_MAX_VOLUME = 15,      /* MaxVolumeEvent */
    BRIDGE_EV_SINGLE_POSITION = 16, /* PositionEvent */
    BRIDGE_EV_DETAIL = 17,          /* PositionDetailRecord */
    BRIDGE_EV_COMBINED_DETAIL = 18, /* PositionDetailRecord */
    BRIDGE_EV_ORDER_RETURN = 21,    /* OrderRecord */
    BRIDGE_EV_TRADE_RETURN = 22,    /* TradeRecord */
    BRIDGE_EV_DEPOSIT = 26,         /* TransferEvent */
    BRIDGE_EV_WITHDRAWAL = 27,      /* TransferEvent */
    BRIDGE_EV_RISK_NOTICE = 29,     /* RiskNoticeEvent */
    BRIDGE_EV_MARKET_STATUS = 30,   /* lParam = MAKELPARAM(open/close, exchange index) */
    BRIDGE_EV_QUOTE = 31,           /* QuoteRecord (query) */
    BRIDGE_EV_MARGIN_RATE = 32,     /* MarginRateEvent */
    BRIDGE_EV_COMMISSION_RATE = 33, /* CommissionRateEvent */
    BRIDGE_EV_TRADING_PARAMS = 34,  /* TradingParamsEvent */
    BRIDGE_EV_QUOTE_PUSH = 39,      /* QuoteRecord; channel = quote source (0 = the bridge) */
    BRIDGE_EV_GROUP = 41,           /* GroupRecord */
    BRIDGE_EV_GROUP_ACCOUNT = 42,   /* AccountEvent */
    BRIDGE_EV_MAIN_ACCOUNT = 43,    /* AccountEvent */
    BRIDGE_EV_RISK_RECORD = 44,     /* RiskRecord */
    BRIDGE_EV_ERROR_TEXT = 45,      /* BridgeTextEvent; channel 0 is ignored by the kernel */
    BRIDGE_EV_ACCOUNT_DATA = 46,    /* AccountEvent */
    BRIDGE_EV_QUEUED = 60           /* events wait in the bridge's queue (UseEventQueue) */
};

// Account kinds of the account header.
#define ACCOUNT_KIND_SUB '0'
#define ACCOUNT_KIND_MAIN '1'

// ---------------------------------------------------------------------------
// Records

// Every account-bound record starts with this 17-byte header.
typedef struct AccountHeader {
    char kind;    /* '0' sub-account, '1' main account */
    char key[16]; /* sub-account number in decimal, or the main-account code */
} AccountHeader;
QOR_ABI_ASSERT(sizeof(AccountHeader) == 17, "AccountHeader size");

typedef struct FundsRecord {
    AccountHeader account;           /* 0 */
    char reserved0[7];               /* 17 */
    double equity;                   /* 24 当前权益 */
    double closeProfit;              /* 32 平仓盈亏 */
    double closeProfitByTrade;       /* 40 */
    double positionProfit;           /* 48 持仓盈亏 */
    double floatingProfit;           /* 56 */
    double commission;               /* 64 手续费 */
    double previousEquity;           /* 72 上日权益 */
    double margin;                   /* 80 */
    double margin2;                  /* 88 */
    double frozen;                   /* 96 挂单冻结 */
    double available;                /* 104 可用资金 */
    double riskDegree;               /* 112 */
    double depositsMinusWithdrawals; /* 120 出入金 */
    double reserved1;                /* 128 */
    double longMargin;               /* 136 */
    double shortMargin;              /* 144 */
    double priorityCapital;          /* 152 优先资金 */
    double initialInvestment;        /* 160 期初投入 */
} FundsRecord;
QOR_ABI_ASSERT(sizeof(FundsRecord) == 168, "FundsRecord size");
QOR_ABI_ASSERT(offsetof(FundsRecord, equity) == 24, "FundsRecord.equity");
QOR_ABI_ASSERT(offsetof(FundsRecord, depositsMinusWithdrawals) == 120, "FundsRecord.deposits");
QOR_ABI_ASSERT(offsetof(FundsRecord, initialInvestment) == 160, "FundsRecord.initial");

typedef struct OrderRecord {
    AccountHeader account;      /* 0 */
    char exchange[8];           /* 17 */
    char instrument[32];        /* 25 */
    char reserved0[8];          /* 57: front number as text */
    char reserved1[16];         /* 65: session number as text */
    char statusMessage[64];     /* 81 */
    char direction;             /* 145 */
    char offset;                /* 146 */
    char hedge;                 /* 147 */
    char submitStatus;          /* 148 */
    char orderStatus;           /* 149 */
    char priceType;             /* 150: '1' market, else limit */
    char insertTime[9];         /* 151 */
    char updateTime[9];         /* 160 */
    char orderSysId[21];        /* 169 */
    char tradeId[21];           /* 190: trade number of the last fill */
    char reserved2[22];         /* 211: order reference */
    char reserved3[3];          /* 233 */
    int32_t orderNumber;        /* 236 */
    int32_t totalVolume;        /* 240 */
    int32_t tradedVolume;       /* 244 */
    int32_t remainingAfterFill; /* 248 */
    int32_t queuedTick;         /* 252 */
    int32_t reserved4;          /* 256 */
    int32_t reserved5;          /* 260: front id */
    int32_t reserved6;          /* 264: session id */
    int32_t reserved7;          /* 268 */
    double limitPrice;          /* 272 */
    double averagePrice;        /* 280 */
} OrderRecord;
QOR_ABI_ASSERT(sizeof(OrderRecord) == 288, "OrderRecord size");
QOR_ABI_ASSERT(offsetof(OrderRecord, statusMessage) == 81, "OrderRecord.statusMessage");
QOR_ABI_ASSERT(offsetof(OrderRecord, orderSysId) == 169, "OrderRecord.orderSysId");
QOR_ABI_ASSERT(offsetof(OrderRecord, reserved2) == 211, "OrderRecord.reserved2");
QOR_ABI_ASSERT(offsetof(OrderRecord, orderNumber) == 236, "OrderRecord.orderNumber");
QOR_ABI_ASSERT(offsetof(OrderRecord, limitPrice) == 272, "OrderRecord.limitPrice");

typedef struct TradeRecord {
    AccountHeader account; /* 0 */
    char instrument[32];   /* 17 */
    char direction;        /* 49 */
    char offset;           /* 50 */
    char hedge;            /* 51 */
    char tradeType;        /* 52: '4' leg of a combination, else '0' */
    char tradeTime[9];     /* 53 */
    char orderSysId[21];   /* 62 */
    char tradeId[21];      /* 83 */
    int32_t orderNumber;   /* 104 */
    int32_t volume;        /* 108 */
    int32_t sequence;      /* 112: ordering number */
    int32_t reserved0;     /* 116 */
    double price;          /* 120 */
    double commission;     /* 128 */
} TradeRecord;
QOR_ABI_ASSERT(sizeof(TradeRecord) == 136, "TradeRecord size");
QOR_ABI_ASSERT(offsetof(TradeRecord, tradeTime) == 53, "TradeRecord.tradeTime");
QOR_ABI_ASSERT(offsetof(TradeRecord, orderNumber) == 104, "TradeRecord.orderNumber");
QOR_ABI_ASSERT(offsetof(TradeRecord, price) == 120, "TradeRecord.price");

typedef struct PositionRecord {
    char instrument[64];            /* 0 */
    char direction;                 /* 64: '2' long, '3' short */
    char hedge;                     /* 65 */
    char dateKind;                  /* 66: 0 not split, 2 today, other earlier */
    char needsRefresh;              /* 67 */
    char reserved0[8];              /* 68 */
    int32_t volume;                 /* 76 */
    int32_t frozen;                 /* 80 */
    int32_t reserved1;              /* 84 */
    double openAverage;             /* 88 */
    double holdingAverage;          /* 96 */
    double openAverageAtReceipt;    /* 104 */
    double holdingAverageAtReceipt; /* 112 */
    double floatingProfit;          /* 120 */
    double positionProfit;          /* 128 */
    double margin;                  /* 136 */
} PositionRecord;
QOR_ABI_ASSERT(sizeof(PositionRecord) == 144, "PositionRecord size");
QOR_ABI_ASSERT(offsetof(PositionRecord, volume) == 76, "PositionRecord.volume");
QOR_ABI_ASSERT(offsetof(PositionRecord, openAverage) == 88, "PositionRecord.openAverage");

#pragma pack(push, 1)
typedef struct PositionDetailRecord {
    AccountHeader account;     /* 0 */
    char exchange[8];          /* 17 */
    char combination[32];      /* 25: combination instrument */
    char instrument[32];       /* 57 */
    char secondLeg[16];        /* 89: second leg / combination identifier */
    int32_t legId;             /* 105 */
    char combinationFlag;      /* 109 */
    char tradeId[21];          /* 110: trade number of the opening trade */
    char direction;            /* 131: '2' long, '3' short */
    char hedge;                /* 132 */
    char tradeType;            /* 133: '4' leg of a combination */
    char marginExempt;         /* 134 */
    char reserved0;            /* 135 */
    int32_t openDate;          /* 136: yyyymmdd */
    int32_t reserved1;         /* 140 */
    int32_t volume;            /* 144 */
    int32_t closedVolume;      /* 148 */
    double openPrice;          /* 152 */
    double margin;             /* 160 */
    double closeProfitByDate;  /* 168 */
    double closeProfitByTrade; /* 176 */
    double closedAmount;       /* 184 */
} PositionDetailRecord;
#pragma pack(pop)
QOR_ABI_ASSERT(sizeof(PositionDetailRecord) == 192, "PositionDetailRecord size");
QOR_ABI_ASSERT(offsetof(PositionDetailRecord, secondLeg) == 89, "Detail.secondLeg");
QOR_ABI_ASSERT(offsetof(PositionDetailRecord, tradeId) == 110, "Detail.tradeId");
QOR_ABI_ASSERT(offsetof(PositionDetailRecord, direction) == 131, "Detail.direction");
QOR_ABI_ASSERT(offsetof(PositionDetailRecord, openDate) == 136, "Detail.openDate");
QOR_ABI_ASSERT(offsetof(PositionDetailRecord, openPrice) == 152, "Detail.openPrice");

typedef struct CombinedDetailRecord {
    char combination[32];
    char firstLeg[32];
    char secondLeg[32];
    char direction;
    char hedge;
    int32_t volume;
    double openSpread;
    double holdingSpread;
    double margin;
    double floatingProfit;
    double positionProfit;
} CombinedDetailRecord;

// Quote: prices x 1000. Levels 2..5 of the book follow level 1 in steps of 8 bytes
// (bid i at 100 + 8(i-1), its volume at 104 + 8(i-1); ask i at 140 + 8(i-1)).
#pragma pack(push, 4)
typedef struct QuoteLevel {
    int32_t price;
    int32_t volume;
} QuoteLevel;
typedef struct QuoteRecord {
    int32_t updateTime;       /* 0: hhmmss */
    char instrument[32];      /* 4 */
    int32_t preClose;         /* 36 */
    int32_t open;             /* 40 */
    int32_t preSettlement;    /* 44 */
    int32_t high;             /* 48 */
    int32_t low;              /* 52 */
    int32_t close;            /* 56 */
    int32_t last;             /* 60 */
    int32_t upperLimit;       /* 64 */
    int32_t lowerLimit;       /* 68 */
    int32_t average;          /* 72 */
    int32_t settlement;       /* 76 */
    uint32_t volume;          /* 80 */
    uint32_t openInterest;    /* 84 */
    uint32_t preOpenInterest; /* 88 */
    double turnover;          /* 92 */
    QuoteLevel bids[5];       /* 100 */
    QuoteLevel asks[5];       /* 140 */
    int32_t updateMillisec;   /* 180 */
} QuoteRecord;
#pragma pack(pop)
QOR_ABI_ASSERT(sizeof(QuoteRecord) == 184, "QuoteRecord size");
QOR_ABI_ASSERT(offsetof(QuoteRecord, preSettlement) == 44, "QuoteRecord.preSettlement");
QOR_ABI_ASSERT(offsetof(QuoteRecord, last) == 60, "QuoteRecord.last");
QOR_ABI_ASSERT(offsetof(QuoteRecord, average) == 72, "QuoteRecord.average");
QOR_ABI_ASSERT(offsetof(QuoteRecord, volume) == 80, "QuoteRecord.volume");
QOR_ABI_ASSERT(offsetof(QuoteRecord, turnover) == 92, "QuoteRecord.turnover");
QOR_ABI_ASSERT(offsetof(QuoteRecord, bids) == 100, "QuoteRecord.bids");
QOR_ABI_ASSERT(offsetof(QuoteRecord, asks) == 140, "QuoteRecord.asks");

// Margin rates of one hedge code.
typedef struct RateBlock {
    char instrument[32];
    char hedge;
    double longByMoney;
    double longPerLot;
    double shortByMoney;
    double shortPerLot;
} RateBlock;
QOR_ABI_ASSERT(sizeof(RateBlock) == 72, "RateBlock size");

typedef struct CommissionBlock {
    char instrument[32];
    double openByMoney;
    double openPerLot;
    double closeByMoney;
    double closePerLot;
    double closeTodayByMoney;
    double closeTodayPerLot;
} CommissionBlock;
QOR_ABI_ASSERT(sizeof(CommissionBlock) == 80, "CommissionBlock size");

// Kernel-side contract (built from ContractEvent, completed with rates and
// quotes); passed back to the bridge by pointer (QueryMarginRate, OrderInsert,
// ProcessCloseToday, QueryMaxOrderVolume), which reads exchange and instrument.
typedef struct ContractRecord ContractRecord;
typedef union ContractRef {
    const ContractRecord* contract;
    uint64_t slot; /* keeps the layout independent of the pointer size */
} ContractRef;
struct ContractRecord {
    char exchange[8];             /* 0 */
    char instrument[32];          /* 8 */
    char exchangeInstrument[32];  /* 40 */
    char productName[32];         /* 72 */
    char productId[32];           /* 104 */
    char leg1[16];                /* 136 */
    char leg2[16];                /* 152 */
    char productClass;            /* 168: '3' combination */
    char secondClass;             /* 169: single-side margin flag */
    char reserved0[6];            /* 170 */
    int32_t volumeMultiple;       /* 176 */
    int32_t attribute1;           /* 180 */
    int32_t attribute2;           /* 184 */
    int32_t defaultOpenVolume;    /* 188 */
    int32_t defaultCloseVolume;   /* 192 */
    int32_t attribute3;           /* 196 */
    int32_t attribute4;           /* 200 */
    int32_t priceDecimals;        /* 204 */
    double priceTick;             /* 208 */
    ContractRef leg1Contract;     /* 216 */
    ContractRef leg2Contract;     /* 224 */
    RateBlock contractMargins[3]; /* 232: hedge '1', '2', '3' */
    RateBlock accountMargins[3];  /* 448 */
    CommissionBlock commission;   /* 664 */
    int32_t lastTickVolume;       /* 744 */
    QuoteRecord quote;            /* 748 */
    int32_t lastPrices[5];        /* 932 */
    int32_t lastBids[5];          /* 952 */
    int32_t lastAsks[5];          /* 972 */
    int32_t comboQuote[4];        /* 992 */
    char reserved1[112];          /* 1008 */
};
QOR_ABI_ASSERT(sizeof(ContractRecord) == 1120, "ContractRecord size");
QOR_ABI_ASSERT(offsetof(ContractRecord, volumeMultiple) == 176, "ContractRecord.multiple");
QOR_ABI_ASSERT(offsetof(ContractRecord, attribute1) == 180, "ContractRecord.attribute1");
QOR_ABI_ASSERT(offsetof(ContractRecord, attribute4) == 200, "ContractRecord.attribute4");
QOR_ABI_ASSERT(offsetof(ContractRecord, quote) == 748, "ContractRecord.quote");

typedef struct ProductGroup {
    char exchange[8];
    char productName[32];
    char productId[64];
    char productClass;
    int32_t firstIndex;
    int32_t lastIndex;
    double longMargin; /* single-side accumulators of the kernel */
    double shortMargin;
} ProductGroup;

typedef struct GroupRecord {
    char name[32];       /* 0 */
    char identifier[20]; /* 32 */
} GroupRecord;
QOR_ABI_ASSERT(sizeof(GroupRecord) == 52, "GroupRecord size");

typedef struct RiskRecord {
    char time[16];        /* 0: "hh:mm:ss" */
    char accountKey[16];  /* 16 */
    char accountName[32]; /* 32 */
    char text[128];       /* 64 */
    char reserved0[8];    /* 192 */
    char instrument[32];  /* 200: empty when the record concerns no order */
    char direction;       /* 232 */
    char offset;          /* 233 */
    char hedge;           /* 234 */
    char priceType;       /* 235 */
    int32_t volume;       /* 236 */
    double limitPrice;    /* 240 */
} RiskRecord;
QOR_ABI_ASSERT(sizeof(RiskRecord) == 248, "RiskRecord size");
QOR_ABI_ASSERT(offsetof(RiskRecord, instrument) == 200, "RiskRecord.instrument");
QOR_ABI_ASSERT(offsetof(RiskRecord, limitPrice) == 240, "RiskRecord.limitPrice");

// Quote subscription entry handed to SubscribeQuote.
typedef struct SubscriptionEntry {
    char instrument[32];
    char exchange[8];
} SubscriptionEntry;
QOR_ABI_ASSERT(sizeof(SubscriptionEntry) == 40, "SubscriptionEntry size");

// Event records that are not kernel list records.

// Kinds 6, 45 and the failure channel of query kinds: a zero-terminated text.
typedef struct BridgeTextEvent {
    char text[BRIDGE_TEXT_SIZE];
} BridgeTextEvent;

// Kind 7: the order number the cancel was for, then the service's text.
typedef struct CancelRejectEvent {
    int32_t orderNumber;
    char text[BRIDGE_TEXT_SIZE];
} CancelRejectEvent;
QOR_ABI_ASSERT(offsetof(CancelRejectEvent, text) == 4, "CancelRejectEvent.text");

// Kind 4.
typedef struct SettlementEvent {
    char text[32];     /* 0: statement file path, or the failure text */
    int32_t accountId; /* 32 */
} SettlementEvent;
QOR_ABI_ASSERT(sizeof(SettlementEvent) == 36, "SettlementEvent size");

// Kind 9 (channel 0). The temporary file holds the login summary text.
typedef struct InvestorEvent {
    char investorId[16]; /* 0 */
    char tradeDate[9];   /* 16 */
    char reserved0[7];   /* 25 */
    char tempPath[260];  /* 32 */
} InvestorEvent;
QOR_ABI_ASSERT(offsetof(InvestorEvent, tempPath) == 32, "InvestorEvent.tempPath");

// Kind 10: a zero-terminated temporary file path immediately followed by a
// FundsRecord. The record is not aligned: copy it out with FundsEventCopy.
static inline const char* FundsEventPath(const void* event) {
    return (const char*)event;
}
static inline void FundsEventCopy(const void* event, FundsRecord* out) {
    const char* p = (const char*)event;
    while (*p) {
        ++p;
    }
    memcpy(out, p + 1, sizeof *out);
}

// Kind 8.
#pragma pack(push, 4)
typedef struct ContractEvent {
    char accountKey[16];          /* 0 */
    char exchange[8];             /* 16 */
    char instrument[32];          /* 24: empty = end of the account's contracts */
    char exchangeInstrument[32];  /* 56 */
    char productName[32];         /* 88 */
    char productId[32];           /* 120 */
    char accountKind;             /* 152 */
    char productClass;            /* 153 */
    char secondClass;             /* 154: '1' single-side margin, else '0' */
    char reserved0;               /* 155 */
    int32_t volumeMultiple;       /* 156 */
    int32_t maxMarketOrderVolume; /* 160 */
    int32_t minMarketOrderVolume; /* 164 */
    int32_t deliveryYear;         /* 168 */
    int32_t deliveryMonth;        /* 172 */
    int32_t maxLimitOrderVolume;  /* 176 */
    int32_t minLimitOrderVolume;  /* 180 */
    double priceTick;             /* 184 */
    // Twelve reals each: long-by-money for hedge '1','2','3', long-per-lot
    // ('1','2','3'), short-by-money ('1','2','3'), short-per-lot ('1','2','3').
    double accountMargins[12];  /* 192 */
    double contractMargins[12]; /* 288 */
} ContractEvent;
#pragma pack(pop)
QOR_ABI_ASSERT(sizeof(ContractEvent) == 384, "ContractEvent size");
QOR_ABI_ASSERT(offsetof(ContractEvent, accountKind) == 152, "ContractEvent.accountKind");
QOR_ABI_ASSERT(offsetof(ContractEvent, volumeMultiple) == 156, "ContractEvent.multiple");
QOR_ABI_ASSERT(offsetof(ContractEvent, maxLimitOrderVolume) == 176, "ContractEvent.176");
QOR_ABI_ASSERT(offsetof(ContractEvent, priceTick) == 184, "ContractEvent.priceTick");
QOR_ABI_ASSERT(offsetof(ContractEvent, contractMargins) == 288, "ContractEvent.contract");

// Kinds 11 and 16.
typedef struct PositionEvent {
    AccountHeader account; /* 0 */
    char instrument[32];   /* 17 */
    char direction;        /* 49: '2' long, '3' short */
    char hedge;            /* 50 */
    char valueKind;        /* 51: 1, 2 or 3 */
    int32_t volume;        /* 52 */
    double value56;        /* 56 */
    double value64;        /* 64 */
    double value72;        /* 72 */
} PositionEvent;
QOR_ABI_ASSERT(sizeof(PositionEvent) == 80, "PositionEvent size");
QOR_ABI_ASSERT(offsetof(PositionEvent, volume) == 52, "PositionEvent.volume");

// Kind 15.
typedef struct MaxVolumeEvent {
    AccountHeader account; /* 0 */
    char instrument[32];   /* 17 */
    char direction;        /* 49 */
    char offset;           /* 50 */
    char hedge;            /* 51 */
    int32_t maxVolume;     /* 52 */
} MaxVolumeEvent;
QOR_ABI_ASSERT(offsetof(MaxVolumeEvent, maxVolume) == 52, "MaxVolumeEvent.maxVolume");

// Kinds 26 and 27.
typedef struct TransferEvent {
    AccountHeader account;    /* 0 */
    char reserved0[7];        /* 17 */
    double amount;            /* 24 */
    double priorityCapital;   /* 32 */
    double initialInvestment; /* 40 */
} TransferEvent;
QOR_ABI_ASSERT(sizeof(TransferEvent) == 48, "TransferEvent size");

// Kind 29.
typedef struct RiskNoticeEvent {
    char mainAccount[16];        /* 0: empty for a sub-account */
    char subAccount[16];         /* 16: sub-account number as text */
    char text[BRIDGE_TEXT_SIZE]; /* 32: optionally "[hh:mm:ss] " first */
} RiskNoticeEvent;
QOR_ABI_ASSERT(offsetof(RiskNoticeEvent, text) == 32, "RiskNoticeEvent.text");

// Kinds 42, 43 and 46.
typedef struct AccountEvent {
    int32_t number;    /* 0: 0 = main account */
    char name[32];     /* 4 */
    char groupId[20];  /* 36 */
    char code[16];     /* 56 */
    char mainCode[64]; /* 72 */
    char remark[64];   /* 136: a sub-account's remark (GBK), empty for a main account */
} AccountEvent;
QOR_ABI_ASSERT(offsetof(AccountEvent, groupId) == 36, "AccountEvent.groupId");
QOR_ABI_ASSERT(offsetof(AccountEvent, code) == 56, "AccountEvent.code");
QOR_ABI_ASSERT(offsetof(AccountEvent, mainCode) == 72, "AccountEvent.mainCode");
QOR_ABI_ASSERT(offsetof(AccountEvent, remark) == 136, "AccountEvent.remark");
QOR_ABI_ASSERT(sizeof(AccountEvent) == 200, "AccountEvent size");

// Kind 32.
typedef struct MarginRateEvent {
    AccountHeader account; /* 0 */
    char instrument[32];   /* 17 */
    char hedge;            /* 49 */
    double longByMoney;    /* 56 */
    double longPerLot;     /* 64 */
    double shortByMoney;   /* 72 */
    double shortPerLot;    /* 80 */
} MarginRateEvent;
QOR_ABI_ASSERT(offsetof(MarginRateEvent, longByMoney) == 56, "MarginRateEvent.reals");

// Kind 33.
typedef struct CommissionRateEvent {
    AccountHeader account; /* 0 */
    char instrument[32];   /* 17 */
    double openByMoney;    /* 56 */
    double openPerLot;
    double closeByMoney;
    double closePerLot;
    double closeTodayByMoney;
    double closeTodayPerLot;
} CommissionRateEvent;
QOR_ABI_ASSERT(offsetof(CommissionRateEvent, openByMoney) == 56, "CommissionRateEvent.reals");
QOR_ABI_ASSERT(sizeof(CommissionRateEvent) == 104, "CommissionRateEvent size");

// Kind 34.
typedef struct TradingParamsEvent {
    char marginPriceBasis;   /* 0 */
    char floatingProfitRule; /* 1 */
    char closeProfitRule;    /* 2 */
    char reserved0;
} TradingParamsEvent;

// GetExchange: exchanges 0..3 are SHFE, DCE, CZCE, CFFEX (the quote window's
// tabs), 4 is INE. syncTime is the exchange's time (hhmmss) at the tick count
// syncTick (0 = not yet synchronised); SetExchangeTime moves both.
typedef struct BridgeExchange {
    char id[8];         /* "SHFE" */
    char name[32];      /* "上海期货" */
    int32_t syncTime;   /* hhmmss */
    uint32_t syncTick;  /* tick count (ms) */
    int32_t rank;       /* sort rank, = index */
    int32_t closeToday; /* non-zero when close-today differs from close */
} BridgeExchange;

// ---------------------------------------------------------------------------
// Exported operations (names as the typedefs without the PFN_ prefix).

typedef int(QOR_BRIDGE_CALL* PFN_GetTraderDllVersion)(void);
// Copy the name into buffer (BRIDGE_SYSTEM_NAME_SIZE) when not null; return the
// trade-system type (0: the kernel keeps details from trades, statements use "日期：").
typedef int(QOR_BRIDGE_CALL* PFN_GetNameOfTradeSystem)(char* buffer);
typedef int(QOR_BRIDGE_CALL* PFN_GetShortNameOfTradeSystem)(char* buffer);
typedef int(QOR_BRIDGE_CALL* PFN_GetServerCount)(void);
// Length of the name copied; 0 (and "") when index is out of range.
typedef int(QOR_BRIDGE_CALL* PFN_GetServerName)(int index, char* buffer, int size);
typedef int(QOR_BRIDGE_CALL* PFN_TradeInitialize)(
    void* window, unsigned int message, int serverIndex, int reserved0, const char* reserved1,
    const char* account, const char* password, const char* dynamicPassword, const char* reserved2,
    const char* reserved3, const char* settingsPath, const char* clientVersion, int reserved4);
// Ends the session and its threads; call it before unloading the DLL.
typedef int(QOR_BRIDGE_CALL* PFN_TradeFinalize)(void* window);
typedef void*(QOR_BRIDGE_CALL* PFN_TraderDllAlloc)(size_t size);
typedef void(QOR_BRIDGE_CALL* PFN_TraderDllFree)(void* record);

// Trade date "yyyymmdd" into buffer (BRIDGE_TRADE_DATE_SIZE) when not null; returns it
// as an integer, 0 before login.
typedef int(QOR_BRIDGE_CALL* PFN_GetTradeDate)(char* buffer);
// Administrator's name (BRIDGE_INVESTOR_NAME_SIZE) and identifier
// (BRIDGE_INVESTOR_ID_SIZE); each buffer may be null. Returns 0, -1 before login.
typedef int(QOR_BRIDGE_CALL* PFN_GetInvestor)(char* name, char* identifier, char* reserved);
typedef int(QOR_BRIDGE_CALL* PFN_IsReady)(void);
typedef int(QOR_BRIDGE_CALL* PFN_IsCffex)(void);
// Null when index has no exchange. The record stays valid until TradeFinalize.
typedef const BridgeExchange*(QOR_BRIDGE_CALL* PFN_GetExchange)(int index);
// Sort rank of the exchange identifier; -1 when unknown.
typedef int(QOR_BRIDGE_CALL* PFN_GetExchangeByCode)(const char* exchange);
typedef int(QOR_BRIDGE_CALL* PFN_SetExchangeTime)(int index, int hhmmss, uint32_t tick);

// Queries: 0 = sent, else an error number. Answers: events, then a null record.
typedef int(QOR_BRIDGE_CALL* PFN_QueryGroups)(void);
typedef int(QOR_BRIDGE_CALL* PFN_QueryGroupAccounts)(void);
typedef int(QOR_BRIDGE_CALL* PFN_QueryMainAccounts)(void);
typedef int(QOR_BRIDGE_CALL* PFN_QueryContract)(int accountId, const char* accountCode);
typedef int(QOR_BRIDGE_CALL* PFN_QueryQuote)(void);
typedef int(QOR_BRIDGE_CALL* PFN_QueryOrder)(int accountId, const char* accountCode, int loading);
typedef int(QOR_BRIDGE_CALL* PFN_QueryTrade)(int accountId, const char* accountCode, int reserved0,
                                             int reserved1, int loading);
typedef int(QOR_BRIDGE_CALL* PFN_QueryInvestorPosition)(int accountId, const char* accountCode,
                                                        int loading);
typedef int(QOR_BRIDGE_CALL* PFN_QuerySinglePosition)(int accountId, const char* accountCode,
                                                      const PositionRecord* position,
                                                      char direction, char hedge, int reserved);
typedef int(QOR_BRIDGE_CALL* PFN_QueryInvestorPositionDetail)(int accountId,
                                                              const char* accountCode);
typedef int(QOR_BRIDGE_CALL* PFN_QueryCombinePositionDetail)(int accountId,
                                                             const char* accountCode);
typedef int(QOR_BRIDGE_CALL* PFN_QueryTradingAccount)(int accountId, const char* accountCode,
                                                      const char* tradeDate, int following);
typedef int(QOR_BRIDGE_CALL* PFN_QueryTradingParams)(void);
typedef int(QOR_BRIDGE_CALL* PFN_QueryMarginRate)(int accountId, const char* accountCode,
                                                  const char* instrument,
                                                  const ContractRecord* contract, char hedge,
                                                  int loading);
typedef int(QOR_BRIDGE_CALL* PFN_QueryCommissionRate)(int accountId, const char* accountCode,
                                                      const char* instrument, int loading);
typedef int(QOR_BRIDGE_CALL* PFN_QueryMaxOrderVolume)(int accountId, const char* instrument,
                                                      const ContractRecord* contract, double price,
                                                      char direction, char offset, char hedge);
// kind 1 daily (date yyyymmdd), 0 monthly (yyyymm); answered by kind 4.
typedef int(QOR_BRIDGE_CALL* PFN_QuerySettlementInfo)(int accountId, const char* accountCode,
                                                      const char* date, int kind, int reserved);

// Orders. text: BRIDGE_TEXT_SIZE bytes, the origin text in and the refusal text out.
typedef int(QOR_BRIDGE_CALL* PFN_OrderInsert)(int accountId, const char* instrument,
                                              const ContractRecord* contract, double price,
                                              int volume, char direction, char offset, char hedge,
                                              char priceType, int* orderNumber, char* text);
typedef int(QOR_BRIDGE_CALL* PFN_OrderAction)(const OrderRecord* order, const char* reason);
typedef int(QOR_BRIDGE_CALL* PFN_OrderPatch)(int accountId, const char* instrument,
                                             const char* exchange, double price, int volume,
                                             char direction, char offset, char hedge,
                                             double baseCommission, double extraCommission);
typedef int(QOR_BRIDGE_CALL* PFN_ProcessCloseToday)(const ContractRecord* contract);

// Quotes: the bridge polls the subscribed instruments and posts kind 39 on change.
typedef int(QOR_BRIDGE_CALL* PFN_GetMaxSubscribable)(void);
// Replaces the subscription; returns the number of entries kept (repeats and
// entries beyond GetMaxSubscribable are left out).
typedef int(QOR_BRIDGE_CALL* PFN_SubscribeQuote)(const SubscriptionEntry* entries, int count);

// Never called by the program; they exist and answer BRIDGE_ERR_UNSUPPORTED
// (provisional signatures).
typedef int(QOR_BRIDGE_CALL* PFN_QueryMoneyHistory)(int accountId, const char* accountCode,
                                                    const char* from, const char* to);
typedef int(QOR_BRIDGE_CALL* PFN_QueryTradeStatistics)(int accountId, const char* accountCode);
typedef int(QOR_BRIDGE_CALL* PFN_QueryBrokerNotice)(void);
typedef int(QOR_BRIDGE_CALL* PFN_ChangePassword)(const char* oldPassword, const char* newPassword);
typedef int(QOR_BRIDGE_CALL* PFN_QueryBank)(void);
typedef int(QOR_BRIDGE_CALL* PFN_QueryBankAccount)(void);
typedef int(QOR_BRIDGE_CALL* PFN_QueryBankBalance)(const char* bankId, const char* password);
typedef int(QOR_BRIDGE_CALL* PFN_QueryBankTransferDetail)(void);
typedef int(QOR_BRIDGE_CALL* PFN_QueryFutureToBankLimit)(void);
typedef int(QOR_BRIDGE_CALL* PFN_TransferBankToFuture)(const char* bankId, const char* bankPassword,
                                                       const char* password, double amount);
typedef int(QOR_BRIDGE_CALL* PFN_TransferFutureToBank)(const char* bankId, const char* bankPassword,
                                                       const char* password, double amount);
typedef int(QOR_BRIDGE_CALL* PFN_QueryCFMMC)(void);

// The event queue (optional). After UseEventQueue(1) the sessions started
// from then on keep their events, in order, in a queue instead of posting one
// message per event, and post kind 60 (lParam 0) when the queue turns
// non-empty. The receiver takes the events one by one with TakeBridgeEvent and
// handles each as if it had come as message 2024 with that kind, channel and
// lParam; records are handed back with TraderDllFree as ever. Kind 60 comes
// again only after TakeBridgeEvent has found the queue empty.
typedef struct BridgeQueuedEvent {
    int32_t kind;
    int32_t channel; /* as the message's high word read as signed 16 bits */
    intptr_t value;  /* the message's lParam: record, null end marker or number */
} BridgeQueuedEvent;
QOR_ABI_ASSERT(sizeof(BridgeQueuedEvent) == 8 + sizeof(intptr_t), "BridgeQueuedEvent size");
// on: 1 to queue, 0 to post each event. Returns 1.
typedef int(QOR_BRIDGE_CALL* PFN_UseEventQueue)(int on);
// The oldest queued event into *event: 1, or 0 when the queue is empty.
typedef int(QOR_BRIDGE_CALL* PFN_TakeBridgeEvent)(BridgeQueuedEvent* event);

// Test support (not looked up by the program): records handed out and returned.
typedef struct BridgeAllocStats {
    int64_t allocations;
    int64_t frees;
    int64_t live;
} BridgeAllocStats;
typedef void(QOR_BRIDGE_CALL* PFN_GetTraderDllAllocStats)(BridgeAllocStats* stats);

#ifdef __cplusplus
}
#endif

#endif

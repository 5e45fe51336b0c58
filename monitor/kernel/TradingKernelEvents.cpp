// BridgeEvent: one switch from the event kind to its handler. Kinds that
// carry a number instead of a record are handled first; every record goes
// back to the bridge when its handler returns (BridgeRecord).
#include "bridge/BridgeRecord.h"
#include "kernel/LiveEvents.h"
#include "kernel/TradingKernel.h"

void TradingKernel::OnBridgeEvent(int kind, int channel, LPARAM data) {
    switch (kind) {
        case BRIDGE_EV_CONNECTION:
            OnConnectionState(channel, static_cast<int32_t>(data));
            return;
        case BRIDGE_EV_CONNECTING:
            env_.sink->SendNotify(kNotifyConnecting, channel, 0);
            return;
        case BRIDGE_EV_MARKET_STATUS:  // lParam is a number, not a record
            if (eventObserver_) {
                eventObserver_(kind, channel, data);
            }
            live_->Handle(kind, channel, data);
            return;
        default:
            break;
    }
    if (eventObserver_) {
        eventObserver_(kind, channel, data);
    }
    BridgeRecord record(Bridge().TraderDllFree, reinterpret_cast<const void*>(data));
    switch (kind) {
        // The load chain and the refresh.
        case BRIDGE_EV_INVESTOR:
            loadChain_.OnInvestor(channel, record);
            break;
        case BRIDGE_EV_GROUP:
            loadChain_.OnGroup(channel, record);
            break;
        case BRIDGE_EV_GROUP_ACCOUNT:
            loadChain_.OnGroupAccount(channel, record);
            break;
        case BRIDGE_EV_MAIN_ACCOUNT:
            loadChain_.OnMainAccount(channel, record);
            break;
        case BRIDGE_EV_CONTRACT:
            loadChain_.OnContract(channel, record);
            break;
        case BRIDGE_EV_QUOTE:
            loadChain_.OnQuote(channel, record);
            break;
        case BRIDGE_EV_ORDER:
            loadChain_.OnOrder(channel, record);
            break;
        case BRIDGE_EV_TRADE:
            loadChain_.OnTrade(channel, record);
            break;
        case BRIDGE_EV_POSITION:
            loadChain_.OnPosition(channel, record);
            break;
        case BRIDGE_EV_DETAIL:
            loadChain_.OnDetail(channel, record);
            break;
        case BRIDGE_EV_COMBINED_DETAIL:
            loadChain_.OnCombinationDetail(channel, record);
            break;
        case BRIDGE_EV_FUNDS:
            loadChain_.OnFunds(channel, record);
            break;
        case BRIDGE_EV_TRADING_PARAMS:
            loadChain_.OnTradingParams(channel, record);
            break;
        case BRIDGE_EV_MARGIN_RATE:
            loadChain_.OnMarginRate(channel, record);
            break;
        case BRIDGE_EV_COMMISSION_RATE:
            loadChain_.OnCommissionRate(channel, record);
            break;
        // Settlement statements.
        case BRIDGE_EV_SETTLEMENT:
            OnSettlementEvent(channel, data);
            break;
        // The live events of the day; kinds nobody handles are released unread.
        default:
            live_->Handle(kind, channel, data);
            break;
    }
}

void TradingKernel::TakeQueuedEvents() {
    // One at a time: a handler that runs a message loop (a message box) may
    // come back here through the timer, and the events still go in order.
    BridgeQueuedEvent event;
    while (Bridge().TakeBridgeEvent != nullptr && Bridge().TakeBridgeEvent(&event) != 0) {
        OnBridgeEvent(event.kind, event.channel, static_cast<LPARAM>(event.value));
    }
}

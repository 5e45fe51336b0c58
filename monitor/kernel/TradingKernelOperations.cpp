// TradingKernel: the operations log of the day.
#include <cstdio>
#include <cstring>

#include "WindowMessages.h"
#include "kernel/TradingKernel.h"

void TradingKernel::LogOperation(const char* type, const OrderRecord* order) {
    OperationLogEntry* entry = operations.AppendZeroed();
    if (entry == nullptr) {
        return;  // out of memory: the log misses this entry, the action stands
    }
    const LocalTime now = Time().Now();
    std::snprintf(entry->time, sizeof entry->time, "%02u:%02u:%02u",
                  static_cast<unsigned>(now.hour), static_cast<unsigned>(now.minute),
                  static_cast<unsigned>(now.second));
    std::snprintf(entry->type, sizeof entry->type, "%s", type != nullptr ? type : "");
    if (order != nullptr) {
        entry->hasOrder = 1;
        entry->order = *order;
    }
    Sink().SendNotify(kNotifyOperationLogged, 0, reinterpret_cast<intptr_t>(entry));
}

#include "windows/ContractAnnouncement.h"

#include <cstdio>

#include "WindowMessages.h"
#include "kernel/TradingKernel.h"
#include "shell/page/ContractSelection.h"

void AnnounceContract(TradingKernel& kernel, const PageWindow& sender,
                      const ContractRecord* contract, const char* instrument, char direction,
                      char offset, int volume) {
    ContractSelection selection = {};
    const char* code = contract != nullptr ? contract->instrument : instrument;
    std::snprintf(selection.contract, sizeof selection.contract, "%.*s",
                  static_cast<int>(sizeof selection.contract - 1), code != nullptr ? code : "");
    selection.direction = direction;
    selection.offset = offset;
    selection.volume = volume;
    selection.sender = &sender;
    kernel.Sink().SendNotify(kNotifyContractSelected, 0, reinterpret_cast<intptr_t>(&selection));
}

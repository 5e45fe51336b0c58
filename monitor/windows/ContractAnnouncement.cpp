/*
 * Builds a ContractSelection for a clicked contract or position and sends it through the kernel's
 * sink as notification kNotifyContractSelected. ContractOfAccount picks the contract table to
 * search, and AnnouncePosition turns a position into the side, offset and lots passed to
 * AnnounceContract. The selection is a local whose address travels as the notification's argument,
 * so it lives only until AnnounceContract returns.
 */
#include "windows/ContractAnnouncement.h"

#include <cstdio>

#include "WindowMessages.h"
#include "kernel/TradingKernel.h"
#include "shell/page/ContractSelection.h"

void AnnounceContract(TradingKernel& kernel, const PageWindow& sender,
                      const ContractRecord* contract, const char* instrument, char direction,
                      char offset, int volume, double price) {
    ContractSelection selection = {};
    // The record's code wins over the instrument text; when both are null the copy below writes an
    // empty string.
    const char* code = contract != nullptr ? contract->instrument : instrument;
    // The precision of the field's size minus one cuts a longer code to fit, and snprintf always
    // ends the field with a terminator.
    std::snprintf(selection.contract, sizeof selection.contract, "%.*s",
                  static_cast<int>(sizeof selection.contract - 1), code != nullptr ? code : "");
    selection.direction = direction;
    selection.offset = offset;
    selection.volume = volume;
    selection.price = price;
    selection.sender = &sender;
    kernel.Sink().SendNotify(kNotifyContractSelected, 0, reinterpret_cast<intptr_t>(&selection));
}

const ContractRecord* ContractOfAccount(const TradingKernel& kernel, const AccountNode* account,
                                        const char* instrument) {
    // A null account or one with no contracts falls back to the first sub-account; with no
    // sub-accounts the result is null.
    if (account == nullptr || account->contractCount == 0) {
        account = kernel.subAccounts.Empty() ? nullptr : kernel.subAccounts[0];
    }
    return account != nullptr ? FindContract(*account, instrument) : nullptr;
}

void AnnouncePosition(TradingKernel& kernel, const PageWindow& sender,
                      const PositionRecord& position, const ContractRecord* contract,
                      bool withClose) {
    if (withClose) {
        // A position with direction '2' gets '1', any other gets '0'; dateKind 2 gets offset '3',
        // others '1'; frozen lots are taken from the volume.
        AnnounceContract(kernel, sender, contract, position.instrument,
                         position.direction == '2' ? '1' : '0', position.dateKind == 2 ? '3' : '1',
                         position.volume - position.frozen);
    } else {
        AnnounceContract(kernel, sender, contract, position.instrument);
    }
}

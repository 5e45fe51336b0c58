#pragma once
// The administrator's settings that steer order entry, the order panels and
// the automatic order logic, loaded at every login.
#include <cstdint>

struct KernelSettings {
    int32_t onTop = 0;
    int32_t highlightQuote = 1;
    int32_t quoteFromTarn = 0;
    int32_t defaultPrice = 0;
    int32_t noConfirm = 0;
    char hedgec = '1';  // default hedge flag: '1', '2' or '3'
    int32_t directCancelOrder = 1;
    int32_t directModifyOrder = 0;
    int32_t resetToNow = 1;
    int32_t resetVolume = 1;
    int32_t resetToOpen = 1;
    int32_t showBSOnClick = 1;
    int32_t dblclkToOrder = 0;
    int32_t autoCancel = 0;
    int32_t reInputOrderM = 1;
    int32_t timeOutM = 0;
    int32_t maxReInputOffsetM = 0;
    int32_t priceOffsetM = 0;
    int32_t reInputOrderE = 1;
    int32_t timeOutE = 5;
    int32_t maxReInputOffsetE = 0;
    int32_t priceOffsetE = 0;
    int32_t expressPrice = 0;
    int32_t actionOnLimit = 1;
    int32_t maxVolumePerOrder = 0;
    int32_t maxOrderPriceOffset = 0;
    int32_t maxOrderBSOffset = 0;
    int32_t noForceCloseNotify = 0;
    int32_t noForceCloseAllNotify = 0;
    // Only written into the trade log's settings record.
    int32_t avoidSelfTrading = 1;
    int32_t autopending = 1;
    int32_t pendingNotify = 1;
    int32_t reInputOrderL = 1;
    int32_t reInputOrderP = 1;
    int32_t timeOutL = 5;
    int32_t timeOutP = 5;
    int32_t maxReInputOffsetL = 0;
    int32_t maxReInputOffsetP = 0;
    int32_t priceOffsetL = 0;
    int32_t priceOffsetP = 0;
    int32_t stopLPrice = 0;
    int32_t stopPPrice = 0;
    int32_t stopExpiredDefault = 1;
    int32_t stopTriggerMethodL = 0;
    int32_t stopTriggerMethodP = 1;
    int32_t stopTriggerL = 2;
    int32_t stopTriggerP = 1;
    int32_t lastPriceCentered = 0;  // the click-price ladder keeps the last price in view
};

#pragma once
// The risk-control record made from a pushed risk notice: a time in square
// brackets at the start of the text ("[hh:mm:ss] ") is the notice's time;
// without it the local time is taken.
#include "BridgeAbi.h"

// key: the account key (main-account code or sub-account number); name: the
// account's name; localTime: "hh:mm:ss" used when the text carries no time.
RiskRecord BuildRiskRecord(const RiskNoticeEvent& notice, const char* key, const char* name,
                           const char* localTime);

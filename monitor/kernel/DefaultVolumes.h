#pragma once
// The administrator's default order volumes, per contract or per product, in
// the user's settings: sections "DefaultOpenVolume" and "DefaultCloseVolume",
// each key an instrument ("ag2512") or a product code ("ag"), each value lots
// (1..9999). After every load they are written into the contract records of
// every account, where the order panels, the quick close and the quotes'
// double click read them; a contract's own key wins over its product's.
#include <map>
#include <string>

#include "model/AccountNode.h"

constexpr const char* kDefaultOpenVolumeSection = "DefaultOpenVolume";
constexpr const char* kDefaultCloseVolumeSection = "DefaultCloseVolume";
constexpr int kMaxDefaultVolume = 9999;

// Keys in lower case: instruments and products are matched without regard to case.
using DefaultVolumeTable = std::map<std::string, int>;

// A section's text as the platform gives it: "key=value" entries, each ended
// by a zero byte. Values outside 1..9999 and malformed entries are left out.
DefaultVolumeTable ParseDefaultVolumeSection(const std::string& text);

// The contracts of the account get their default volumes (0 where neither
// their instrument nor their product has one).
void ApplyDefaultVolumes(const DefaultVolumeTable& open, const DefaultVolumeTable& close,
                         AccountNode& account);

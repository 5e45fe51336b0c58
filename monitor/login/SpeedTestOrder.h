#pragma once
// How the speed test shows and orders its results.
#include <string>
#include <vector>

#include "login/ServerGroups.h"

// "%dms" below the failure time, else "测试失败".
std::wstring SpeedTestText(int timeMs);

// Fastest first; equal times keep their order, so failures stay in list order at the end.
void SortBySpeed(std::vector<ServerEntry>* servers);

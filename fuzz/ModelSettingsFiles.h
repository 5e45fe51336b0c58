#pragma once
// The files that the modelled SettingsFiles reads, by path.
#include <map>
#include <string>

#include "IniModel.h"

namespace fuzzsupport {

std::map<std::string, IniModel>& ModelFiles();

}  // namespace fuzzsupport

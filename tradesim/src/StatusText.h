#pragma once
// The status message of an order (GBK) for a service status character.
#include <string>

namespace tradesim {

std::string OrderStatusText(char status);

}  // namespace tradesim

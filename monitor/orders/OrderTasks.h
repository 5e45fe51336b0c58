#pragma once
// The tasks of a planned order: the cancels of pending close orders, the
// close-today, close and open parts, each with its dependencies, or the one
// chasing order of a single part. Empty when the order goes out at once.
#include <vector>

#include "orders/OrderPlan.h"
#include "orders/TaskEngine.h"

std::vector<TaskRecord> BuildOrderTasks(const AccountNode& account, const OrderRequest& request,
                                        const OrderPlan& plan, const KernelSettings& settings);

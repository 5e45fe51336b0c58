/*
 * Feeds one table window with either the kernel's risk records or its operations log; the window's
 * kind decides which. The Table member maps rows to record indices through ArrivalRows and asks
 * CellOf for the text, which reads the kernel's list at each call. FillModel lays all current
 * records in list order. Each later notification puts the new index on row 0 and shows the rows
 * again.
 */
#include "windows/RecordLogWindow.h"

#include "kernel/GbkWide.h"
#include "kernel/TradingKernel.h"
#include "shell/page/WindowKinds.h"

namespace {

std::wstring ConvertGbk(const char* text) {
    return WideFromGbk(text);
}

TableWindowSetup SetupOf(const WindowSettings& settings) {
    const WindowKindInfo& kind = KindInfo(settings.kind);
    // The kind's title serves as both titles, and the kind's first column layout is used.
    return TableWindowSetup{kind.title, kind.title, *kind.columns[0]};
}

}  // namespace

RecordLogWindow::RecordLogWindow(PageHost& host, PageNode& node, const WindowSettings& settings,
                                 TradingKernel& kernel)
    : TableWindow(host, node, settings, kernel, model_, SetupOf(settings)),
      table_(*this),
      model_(table_,
             settings.kind == KindNumber(WindowKind::RiskRecords) ? kRiskRecordColumnCount
                                                                  : kOperationColumnCount,
             settings.kind == KindNumber(WindowKind::RiskRecords) ? RiskRecordColumnName
                                                                  : OperationColumnName) {}

RecordLogWindow::~RecordLogWindow() {
    Close();  // while the table is still there for the list to ask
}

bool RecordLogWindow::ShowsRisk() const {
    return Kind() == KindNumber(WindowKind::RiskRecords);
}

int RecordLogWindow::RecordCount() const {
    return ShowsRisk() ? kernel.riskRecords.Size() : kernel.operations.Size();
}

std::wstring RecordLogWindow::CellOf(int item, int column) const {
    if (item < 0 || item >= RecordCount()) {
        return L"";
    }
    return ShowsRisk() ? RiskRecordCell(kernel.riskRecords[item], column, ConvertGbk)
                       : OperationCell(kernel.operations[item], column, ConvertGbk);
}

void RecordLogWindow::FillModel() {
    table_.rows.Fill(RecordCount());
}

void RecordLogWindow::Arrive(int item) {
    // Arrivals before the list exists are dropped. A later FillModel counts them anyway, since it
    // fills from RecordCount.
    if (List() == nullptr || item < 0 || item >= RecordCount()) {
        return;
    }
    table_.rows.Arrive(item);
    ShowRows();
}

void RecordLogWindow::OnRiskRecordAdded(int index) {
    if (ShowsRisk()) {
        Arrive(index);
    }
}

void RecordLogWindow::OnOperationLogged(const OperationLogEntry& /*entry*/) {
    // The new entry is the log's last.
    if (!ShowsRisk()) {
        // The new index is Size()-1. With an empty log this is -1, and Arrive drops it.
        Arrive(kernel.operations.Size() - 1);
    }
}

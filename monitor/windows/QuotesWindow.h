#pragma once
// The quotes window (kind 1, "报价"): one row per contract of an exchange or
// of a favourites list (自选一..三), with the contract's quote and the current
// account's rates. A changed cell flashes; the rows on the screen are the
// quotes the kernel subscribes; a click announces the contract, a double
// click on a bid or ask can open at that price; the favourites are edited
// from the context menu, with the Delete key and by dragging a row.
#include <vector>

#include "shell/list/TableWindow.h"
#include "windows/QuoteTable.h"

class FavouriteLists;

class QuotesWindow : public TableWindow {
  public:
    QuotesWindow(PageHost& host, PageNode& node, const WindowSettings& settings,
                 TradingKernel& kernel);
    ~QuotesWindow() override;

    void SaveLayoutToNode() override;
    void OnQuoteGroupChanged(int group) override;
    void OnAccountSelected() override;
    void CollectSubscriptions(SubscriptionEntry* list, int* count, int max) override;
    void OnQuoteChanged(int bits, const ContractRecord& contract) override;
    void OnContractSelected(const ContractSelection& selection) override;
    void BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint) override;
    void OnContextCommand(HWND clicked, int command) override;

    const QuoteTable& Table() const { return table_; }

  protected:
    bool OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    void FillModel() override;
    void OnCellClick(int row, int column) override;
    void OnCellDoubleClick(int row, int column) override;
    void OnTabChanged(int tab) override;
    void OnHotCell(int row, int column) override;

  private:
    class Model : public TableModel {
      public:
        explicit Model(const QuotesWindow& window) : window_(window) {}
        int ColumnCount() const override { return kQuoteColumnCount; }
        int RowCount() const override { return window_.table_.RowCount(); }
        std::wstring Cell(int row, int column) const override;
        CellStyle Style(int row, int column) const override;
        std::wstring ColumnName(int column) const override { return QuoteColumnName(column); }
        std::wstring Header(int column) const override { return QuoteColumnName(column); }
        bool RightAligned(int column) const override { return column >= 2; }
        int SortColumn() const override { return -1; }
        bool SortDescending() const override { return false; }
        void SetSort(int, bool) override {}
        void ClickHeader(int) override {}
        void Sort() override {}

      private:
        const QuotesWindow& window_;
    };

    // The favourites list a tab shows (0..2), or -1 for an exchange tab.
    static int ListOfTab(int tab);
    const ContractRecord* Contract(int row) const;
    const ContractRecord* Rates(int row) const;
    void Rebuild();
    void FirstAndLastVisible(int* first, int* last) const;
    void Subscribe();
    // Paints of quotes gathered: at most one band of rows each 16 ms.
    void MarkRow(int row);
    void FlushPaint();
    void OnFlashTick();
    void FavouritesChanged(int list);
    void AddToFavourites(int list, int row);
    void RemoveFavourite(int row);
    bool OnListKey(UINT key);
    void DragTo(int row);

    QuoteTable table_;
    Model model_;
    FavouriteLists& favourites_;
    int dirtyFirst_ = -1;
    int dirtyLast_ = -1;
    DWORD lastPaint_ = 0;
    bool paintPending_ = false;
    int lastTop_ = -1;      // the top row at the last look of the timer
    DWORD scrolledAt_ = 0;  // when the rows on the screen last moved (0: told)
    int draggedRow_ = -1;   // a favourites row being dragged
    int menuRow_ = -1;      // the row the context menu was opened on
};

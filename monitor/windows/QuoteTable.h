#pragma once
// The table behind the quotes window: one row per contract of an exchange or
// of a favourites list, each row with the countdown and change bits of its
// last quote so that changed cells flash; the 37 cell texts (prices with a
// colour-code character in front), their inks and backgrounds. Plain C++ with
// no window, so that the tests drive it directly.
#include <cstdint>
#include <string>
#include <vector>

#include "BridgeAbi.h"

// One row as the window keeps it: the instrument, the ticks left of its
// flash and the change bits of the quote that started it.
struct QuoteRow {
    char instrument[32];
    int32_t countdown;
    int32_t changeBits;
};
static_assert(sizeof(QuoteRow) == 40, "QuoteRow size");

constexpr int kQuoteColumnCount = 37;
const wchar_t* QuoteColumnName(int column);  // empty outside 0..36

// Timer ticks (100 ms each) a changed cell stays highlighted.
constexpr int32_t kQuoteFlashTicks = 15;
// Change bits of a quote: the last price moved, the volume grew.
constexpr int32_t kQuoteLastBit = 0x1;
constexpr int32_t kQuoteVolumeBit = 0x2;

// The columns whose text starts with a colour code: 'r' above, 'g' below,
// 'b' equal to the pre-settlement price.
bool QuoteColumnCoded(int column);

// The cell as the table keeps it, colour code included. contract carries the
// identifiers and the quote; rates is the account's own record of the
// contract (margin and commission rates). A cell whose record is missing, and
// a rate cell whose rates are not known yet, is empty.
std::wstring QuoteCellCoded(const ContractRecord* contract, const ContractRecord* rates,
                            int column);
// The text as drawn, measured and shown in a tooltip: without the code.
std::wstring StripQuoteCode(const std::wstring& coded, int column);
std::wstring QuoteCellShown(const ContractRecord* contract, const ContractRecord* rates,
                            int column);

// The text colour of a cell: the contract's, the colour of a price's code,
// or the list's own.
enum class QuoteInk { Plain, Contract, Rise, Fall, Flat };
QuoteInk QuoteInkOf(int column, const std::wstring& coded);

// The background of a cell: the list's row colour, the bid or ask tint
// (each in its even and odd row form), or the flash of a changed cell, which
// is drawn in the flash text colour.
enum class QuoteFill { Row, Bid, Ask, Flash };
struct QuoteCellLook {
    QuoteInk ink = QuoteInk::Plain;
    QuoteFill fill = QuoteFill::Row;
    bool oddRow = false;
};

// A changed cell flashes while highlighting is on: the last price (column 2)
// for a moved price, the tick volume (column 3) for a grown volume.
bool QuoteCellFlashing(int column, int32_t changeBits, bool highlightQuote);
QuoteCellLook QuoteLook(int row, int column, const std::wstring& coded, int32_t changeBits,
                        bool highlightQuote);

class QuoteTable {
  public:
    // Every contract of the table whose exchange is exchange, in table order.
    void BuildForExchange(const ContractRecord* contracts, int count, const char* exchange);
    // The list's instruments in their order.
    void BuildForList(const std::vector<std::string>& instruments);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    const QuoteRow& Row(int row) const;  // an empty row outside the table
    std::string Instrument(int row) const;
    // The first row within first..last (clipped to the rows) showing the
    // instrument, or -1.
    int RowOf(const char* instrument, int first, int last) const;

    // A quote of the instrument arrived with its change bits: the first
    // visible row showing it starts its flash. That row, to repaint, or -1.
    int QuoteArrived(const char* instrument, int32_t changeBits, int firstVisible, int lastVisible);
    // One timer tick for the visible rows: the rows whose flash ended (their
    // change bits cleared), to repaint. Rows out of view keep their count.
    std::vector<int> Tick(int firstVisible, int lastVisible);
    bool Flashing(int row, int column, bool highlightQuote) const;

  private:
    void Add(const char* instrument);

    std::vector<QuoteRow> rows_;
};

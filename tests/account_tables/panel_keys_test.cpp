// Where the arrow and Enter keys move the focus in the lightning panel and
// the ladder: every row of both tables, the wheel of Left and Right in the
// edits, and every other key or control left to its ordinary course.
#include <gtest/gtest.h>

#include <vector>

#include "windows/PanelKeys.h"

namespace {

using C = PanelControl;
using K = PanelKey;

// The test walks every control in this list, None included, so any control and key pair that
// Rows() does not name is checked to be left unhandled.
const C kControls[] = {
    C::None,       C::ContractBox, C::RadioOpen, C::RadioClose, C::RadioCloseToday,
    C::VolumeEdit, C::PriceEdit,   C::BuyButton, C::SellButton, C::Ladder};
// No row of either table names K::Other, so that key is expected to be unhandled on every control.
const K kKeys[] = {K::Enter, K::Down, K::Up, K::Left, K::Right, K::Other};

// One expected entry of the tables, keyed by panel, focused control, key and the state of the open
// radio; focus None with a nonzero wheel means the key turns the edit's value instead of moving
// the focus.
struct Row {
    PanelKind kind;
    C focused;
    K key;
    bool openEnabled;
    C focus;
    int wheel;
};

// The rows of both tables, Enter and Down spelled out, each radio button and
// each state of the radios where it matters.
std::vector<Row> Rows() {
    // Both panels' tables are built in one pass; the lightning flag adds the price edit and the
    // buy and sell buttons, and without them the volume edit leads straight to the ladder.
    std::vector<Row> rows;
    for (PanelKind kind : {PanelKind::Lightning, PanelKind::Ladder}) {
        const bool lightning = kind == PanelKind::Lightning;
        // The open state doubles every row, but only two moves depend on it. These are ContractBox
        // on Enter or Down, and VolumeEdit on Up. With open enabled they stop at RadioOpen;
        // otherwise they pass over the radios, e.g. Ladder panel, open false, VolumeEdit Up gives
        // ContractBox.
        for (bool open : {true, false}) {
            for (K key : {K::Enter, K::Down}) {
                rows.push_back(
                    {kind, C::ContractBox, key, open, open ? C::RadioOpen : C::VolumeEdit, 0});
                // Whichever radio has the focus, Enter and Down lead to the volume edit.
                for (C radio : {C::RadioOpen, C::RadioClose, C::RadioCloseToday}) {
                    rows.push_back({kind, radio, key, open, C::VolumeEdit, 0});
                }
                rows.push_back(
                    {kind, C::VolumeEdit, key, open, lightning ? C::PriceEdit : C::Ladder, 0});
                if (lightning) {
                    rows.push_back({kind, C::PriceEdit, key, open, C::BuyButton, 0});
                }
            }
            // Up walks back down the same chain; both buttons share PriceEdit as the control above
            // them.
            if (lightning) {
                rows.push_back({kind, C::BuyButton, K::Up, open, C::PriceEdit, 0});
                rows.push_back({kind, C::SellButton, K::Up, open, C::PriceEdit, 0});
                rows.push_back({kind, C::PriceEdit, K::Up, open, C::VolumeEdit, 0});
            } else {
                rows.push_back({kind, C::Ladder, K::Up, open, C::VolumeEdit, 0});
            }
            rows.push_back(
                {kind, C::VolumeEdit, K::Up, open, open ? C::RadioOpen : C::ContractBox, 0});
            for (C radio : {C::RadioOpen, C::RadioClose, C::RadioCloseToday}) {
                rows.push_back({kind, radio, K::Up, open, C::ContractBox, 0});
            }
            // Left and Right step between neighbouring radios without wrapping. RadioOpen with
            // Left and RadioCloseToday with Right have no row, so they fall to the unhandled
            // checks.
            rows.push_back({kind, C::RadioCloseToday, K::Left, open, C::RadioClose, 0});
            rows.push_back({kind, C::RadioClose, K::Left, open, C::RadioOpen, 0});
            rows.push_back({kind, C::RadioOpen, K::Right, open, C::RadioClose, 0});
            rows.push_back({kind, C::RadioClose, K::Right, open, C::RadioCloseToday, 0});
            if (lightning) {
                rows.push_back({kind, C::SellButton, K::Left, open, C::BuyButton, 0});
                rows.push_back({kind, C::BuyButton, K::Right, open, C::SellButton, 0});
            }
            // In an edit, Left and Right move no focus but give a wheel of minus or plus 120.
            rows.push_back({kind, C::VolumeEdit, K::Left, open, C::None, -120});
            rows.push_back({kind, C::VolumeEdit, K::Right, open, C::None, 120});
            if (lightning) {
                rows.push_back({kind, C::PriceEdit, K::Left, open, C::None, -120});
                rows.push_back({kind, C::PriceEdit, K::Right, open, C::None, 120});
            }
        }
    }
    return rows;
}

// Returns the first row that matches, or null. A second row with the same key would never be
// found, and the count check at the end would then fail.
const Row* Find(const std::vector<Row>& rows, PanelKind kind, C focused, K key, bool open) {
    for (const Row& row : rows) {
        if (row.kind == kind && row.focused == focused && row.key == key &&
            row.openEnabled == open) {
            return &row;
        }
    }
    return nullptr;
}

TEST(PanelModelKeys, EveryKeyOnEveryControlOfBothPanels) {
    const std::vector<Row> rows = Rows();
    int handled = 0;
    for (PanelKind kind : {PanelKind::Lightning, PanelKind::Ladder}) {
        for (bool open : {true, false}) {
            for (C focused : kControls) {
                for (K key : kKeys) {
                    // Every combination is tried: 2 panels, 2 open states, 10 controls and 6 keys
                    // make 240 calls.
                    const PanelKeyAction action = PanelKeyTarget(kind, focused, key, open);
                    const Row* row = Find(rows, kind, focused, key, open);
                    // Names the combination in each failure message, so a wrong cell of the table
                    // can be found from the test log.
                    const auto where = ::testing::Message()
                                       << "kind " << static_cast<int>(kind) << " focused "
                                       << static_cast<int>(focused) << " key "
                                       << static_cast<int>(key) << " open " << open;
                    // A combination outside the tables must come back unhandled, with no focus and
                    // no wheel, so the window keeps its ordinary handling.
                    if (row == nullptr) {
                        EXPECT_FALSE(action.handled) << where;
                        EXPECT_EQ(action.focus, C::None) << where;
                        EXPECT_EQ(action.wheel, 0) << where;
                        continue;
                    }
                    // Counts matched rows. Lightning gives 29 rows per open state and the ladder
                    // 21, so 100 in all, and the final check expects exactly that many matches.
                    ++handled;
                    EXPECT_TRUE(action.handled) << where;
                    EXPECT_EQ(action.focus, row->focus) << where;
                    EXPECT_EQ(action.wheel, row->wheel) << where;
                }
            }
        }
    }
    // Every row of the tables was met once.
    EXPECT_EQ(handled, static_cast<int>(rows.size()));
}

}  // namespace

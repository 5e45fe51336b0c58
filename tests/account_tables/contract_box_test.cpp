// The order panels' contract box without a window: free text, the product
// names on a drop-down, a picked product's contracts dropped down again, and
// the box widened for a long contract code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/ContractBox.h"

namespace {

const std::vector<std::string> kProducts = {"螺纹钢", "沪深300", "豆粕"};
const std::vector<std::string> kRebar = {"rb2505", "rb2510"};

// EditPicked and EditTyped differ only in the index handed to EditChanged: 0 as a row picked from
// the list, -1 as no row, both with the rebar contracts as the list to show next.
enum class Event { DropDown, EditPicked, EditTyped, CloseUp };

struct Step {
    Event event;
    bool returned;                         // what the call answers (CloseUp: false)
    ContractBoxState state;                // the state after it
    const std::vector<std::string>* list;  // the list after it
};

const char* EventName(Event event) {
    switch (event) {
        case Event::DropDown:
            return "drop-down";
        case Event::EditPicked:
            return "edit change with a pick";
        case Event::EditTyped:
            return "edit change without a pick";
        case Event::CloseUp:
            return "close-up";
    }
    return "?";
}

// Runs one event on the box and returns its answer; CloseUp returns nothing, so a script's
// expected answer for it is false.
bool Apply(ContractBoxMachine* box, Event event) {
    switch (event) {
        case Event::DropDown:
            return box->DropDown(kProducts);
        case Event::EditPicked:
            return box->EditChanged(0, kRebar);
        case Event::EditTyped:
            return box->EditChanged(-1, kRebar);
        case Event::CloseUp:
            box->CloseUp();
            return false;
    }
    return false;
}

TEST(PanelModelContractBox, States) {
    using S = ContractBoxState;
    const std::vector<std::string> none;
    // Each script starts from a new box in Free with an empty list. Across them, a drop-down from
    // Free answers true and lists the products, and a pick while products are listed answers true
    // and lists the picked product's contracts. A pick or typing while contracts are listed, or
    // typing while products are listed, goes back to Free and keeps the list. A close-up leaves
    // Products as it is but ends Contracts.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } scripts[] = {
        {"pick a product, then one of its contracts",
         {{Event::DropDown, true, S::Products, &kProducts},
          {Event::CloseUp, false, S::Products, &kProducts},
          {Event::EditPicked, true, S::Contracts, &kRebar},
          {Event::DropDown, false, S::Contracts, &kRebar},
          {Event::CloseUp, false, S::Free, &kRebar},
          {Event::EditPicked, false, S::Free, &kRebar}}},
        {"the contracts' list picked from directly",
         {{Event::DropDown, true, S::Products, &kProducts},
          {Event::EditPicked, true, S::Contracts, &kRebar},
          {Event::EditPicked, false, S::Free, &kRebar},
          {Event::DropDown, true, S::Products, &kProducts}}},
        {"typing after a drop-down without a pick",
         {{Event::DropDown, true, S::Products, &kProducts},
          {Event::EditTyped, false, S::Free, &kProducts},
          {Event::EditPicked, false, S::Free, &kProducts}}},
        {"typing in free text",
         {{Event::EditTyped, false, S::Free, &none},
          {Event::CloseUp, false, S::Free, &none},
          {Event::EditPicked, false, S::Free, &none}}},
        {"typing while the contracts are listed",
         {{Event::DropDown, true, S::Products, &kProducts},
          {Event::EditPicked, true, S::Contracts, &kRebar},
          {Event::EditTyped, false, S::Free, &kRebar}}},
    };
    for (const auto& script : scripts) {
        ContractBoxMachine box;
        // A new box is in Free before any event.
        EXPECT_EQ(box.State(), S::Free);
        int index = 0;
        for (const Step& step : script.steps) {
            // Each check names the script and the step index, so a failure points at the event
            // that went wrong.
            EXPECT_EQ(Apply(&box, step.event), step.returned)
                << script.name << ", step " << index << " " << EventName(step.event);
            EXPECT_EQ(box.State(), step.state)
                << script.name << ", step " << index << " " << EventName(step.event);
            EXPECT_EQ(box.List(), *step.list)
                << script.name << ", step " << index << " " << EventName(step.event);
            ++index;
        }
    }
}

// Codes of up to 13 characters keep the skin's box, left 57 and width 172; from 14 characters on,
// the box is 37 wider and starts 37 further left, at 20 with width 209.
TEST(PanelModelContractBox, LongCodesWidenTheBoxToTheLeft) {
    const struct {
        size_t length;
        int left;
        int width;
    } cases[] = {{0, 57, 172}, {6, 57, 172}, {13, 57, 172}, {14, 20, 209}, {30, 20, 209}};
    for (const auto& c : cases) {
        EXPECT_EQ(ContractBoxLeft(57, c.length), c.left) << c.length;
        EXPECT_EQ(ContractBoxWidth(172, c.length), c.width) << c.length;
    }
    // The right edge stays where the skin puts it.
    for (size_t length : {size_t{5}, size_t{14}}) {
        // 57 + 172 = 229 for a 5-character code, and 20 + 209 = 229 for a 14-character one.
        EXPECT_EQ(ContractBoxLeft(57, length) + ContractBoxWidth(172, length), 57 + 172);
    }
}

}  // namespace

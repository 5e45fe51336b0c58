#pragma once
// While a load or refresh reloads an account's lists: the answers of its
// positions and details still to come. The service answers after what it
// pushed before, so a trade returned now is in them already and must not be
// applied to them a second time.
struct AnswersToCome {
    bool positions = false;
    bool details = false;
};

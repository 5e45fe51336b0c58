// The question before the main window ends: a page never saved is offered to
// be saved (yes with a blank window stops, cancel stops, no goes on), any
// other page asks whether to exit; an automatic exit asks nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/ExitQuestion.h"

namespace {

// One scenario: the inputs, and the answer given to every question, then the expected result of
// ConfirmExit, the texts asked in order, and whether the blank-window notice and save-as were
// called.
struct ExitCase {
    const char* name;
    bool autoExit;
    bool pageHasFile;
    bool blankWindow;
    int answer;
    bool exits;
    std::vector<std::wstring> asked;  // the question texts, in order
    bool refused;                     // the blank-window notice
    bool saved;
};

// These are compared whole with what ask receives, so the trailing spaces and the full-width
// question mark must match exactly.
const std::wstring kSave = L"是否保存当前页面？  ";
const std::wstring kExit = L"退出Kestrel？  ";

// In the automatic case the IDCANCEL answer is never used because nothing is asked. With "no" to
// saving, a blank window does not stop the exit.
const ExitCase kCases[] = {
    {"SavedPageYes", false, true, false, IDYES, true, {kExit}, false, false},
    {"SavedPageNo", false, true, false, IDNO, false, {kExit}, false, false},
    {"SavedPageClosedBox", false, true, false, IDCANCEL, false, {kExit}, false, false},
    {"SavedPageWithBlankWindowYes", false, true, true, IDYES, true, {kExit}, false, false},
    {"NewPageYesSaves", false, false, false, IDYES, true, {kSave}, false, true},
    {"NewPageYesWithBlankWindowStops", false, false, true, IDYES, false, {kSave}, true, false},
    {"NewPageNoExitsUnsaved", false, false, true, IDNO, true, {kSave}, false, false},
    {"NewPageCancelStops", false, false, false, IDCANCEL, false, {kSave}, false, false},
    {"AutomaticExitAsksNothing", true, false, true, IDCANCEL, true, {}, false, false},
};

class ExitQuestionTest : public testing::TestWithParam<ExitCase> {};

}  // namespace

TEST_P(ExitQuestionTest, AsksAndDecides) {
    const ExitCase& c = GetParam();
    std::vector<std::wstring> asked;
    std::vector<UINT> flags;
    bool refused = false;
    bool saved = false;
    ExitQuestionParts parts;
    // Every question gets the same answer, c.answer. Texts and flags are kept in order so that
    // flags[i] belongs to asked[i].
    parts.ask = [&](const wchar_t* text, UINT f) {
        asked.push_back(text);
        flags.push_back(f);
        return c.answer;
    };
    parts.pageHasFile = [&] { return c.pageHasFile; };
    parts.hasBlankWindow = [&] { return c.blankWindow; };
    parts.refuseBlankWindows = [&] { refused = true; };
    parts.saveAs = [&] { saved = true; };

    EXPECT_EQ(ConfirmExit(c.autoExit, parts), c.exits);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(saved, c.saved);
    // Every question must be topmost with the question icon. The save question must offer
    // yes/no/cancel with the second button as default; the exit question only yes/no.
    for (size_t i = 0; i < asked.size(); ++i) {
        EXPECT_NE(flags[i] & MB_TOPMOST, 0u);
        EXPECT_EQ(flags[i] & MB_ICONMASK, static_cast<UINT>(MB_ICONQUESTION));
        if (asked[i] == kSave) {
            // yes / no / cancel with "no" preselected
            EXPECT_EQ(flags[i] & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
            EXPECT_EQ(flags[i] & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
        } else {
            EXPECT_EQ(flags[i] & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitQuestionTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ExitCase>& info) {
                             // The case's name field becomes the test name, so each name must be a
                             // unique identifier.
                             return std::string(info.param.name);
                         });

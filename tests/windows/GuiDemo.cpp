// A small window for the GUI harness check: Chinese labels in SimSun and the
// default dialog font, an edit box and a button. The button (or Enter) writes
// "<edit text>|<first label as ANSI bytes>" to the file named on the command line
// and ends the program with exit code 0.
#include <windows.h>

#include <cstdio>

namespace {

// Control IDs let WriteResult and wWinMain find the edit box and the first label through
// GetDlgItem. The second label is created with ID 0 because nothing looks it up.
constexpr int kEditId = 101;
constexpr int kLabelId = 102;
const wchar_t kTitle[] = L"Kestrel \u754c\u9762\u6d4b\u8bd5";                   // 界面测试
const wchar_t kLabel[] = L"\u4e2d\u6587\u663e\u793a\uff1a\u5b8b\u4f53 SimSun";  // 中文显示：宋体
const wchar_t kDialogLabel[] = L"\u5bf9\u8bdd\u6846\u5b57\u4f53 Tahoma";        // 对话框字体
const wchar_t kButton[] = L"\u786e\u5b9a";                                      // 确定

// Filled once in wWinMain from the command line before the window exists. WriteResult reads it
// when the button is pressed.
wchar_t g_outputPath[MAX_PATH];
// Both fonts are created before the window, so WM_CREATE can hand them to the controls. They are
// deleted only after the message loop has ended.
HFONT g_simSun;
HFONT g_tahoma;

// Reads both controls through the ANSI API, so the label's wide text comes back converted to the
// process code page. Each buffer holds at most 255 bytes plus the terminator, and longer text is
// cut. If the file cannot be opened, nothing is written and the caller still closes the window.
void WriteResult(HWND window) {
    char typed[256] = {};
    char label[256] = {};
    GetWindowTextA(GetDlgItem(window, kEditId), typed, sizeof typed);
    GetWindowTextA(GetDlgItem(window, kLabelId), label, sizeof label);
    // "wb" truncates any earlier result and writes the bytes exactly as read, without newline
    // translation.
    FILE* file = _wfopen(g_outputPath, L"wb");
    if (file != nullptr) {
        std::fprintf(file, "%s|%s", typed, label);
        std::fclose(file);
    }
}

HWND AddControl(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y,
                int width, int height, int id, HFONT font) {
    HWND control = CreateWindowExW(
        0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    // TRUE in lParam makes the control redraw at once in the font it was given.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return control;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            AddControl(window, L"STATIC", kLabel, SS_LEFT, 20, 20, 360, 30, kLabelId, g_simSun);
            AddControl(window, L"STATIC", kDialogLabel, SS_LEFT, 20, 60, 360, 24, 0, g_tahoma);
            AddControl(window, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 20, 100, 240,
                       26, kEditId, g_tahoma);
            AddControl(window, L"BUTTON", kButton, WS_TABSTOP | BS_DEFPUSHBUTTON, 280, 98, 100, 30,
                       IDOK, g_simSun);
            return 0;
        // A button click and Enter both arrive here as IDOK. The button's ID is IDOK, and
        // IsDialogMessageW in the loop turns Enter into a command for the default push button.
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                WriteResult(window);
                // Destroying the window leads to WM_DESTROY, which posts the quit message that
                // ends the loop, and wWinMain then returns 0.
                DestroyWindow(window);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    // The command line is taken as it is and becomes the output path. Anything past MAX_PATH - 1
    // characters is cut.
    lstrcpynW(g_outputPath, commandLine, MAX_PATH);
    // A negative height requests that character height in logical units, not the cell height.
    g_simSun = CreateFontW(-20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0, 0,
                           L"\u5b8b\u4f53");  // 宋体
    g_tahoma = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                           0, L"Tahoma");

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"KestrelGuiDemo";
    // Exit codes 2 and 3 tell a failed class registration apart from a failed window creation. A
    // normal run returns 0.
    if (RegisterClassW(&windowClass) == 0) {
        return 2;
    }
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, windowClass.lpszClassName, kTitle,
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 420, 200, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr) {
        return 3;
    }
    // Focus goes to the edit box, so typed keys land there without a click.
    SetFocus(GetDlgItem(window, kEditId));

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // IsDialogMessageW handles Tab between the WS_TABSTOP controls, helped by
        // WS_EX_CONTROLPARENT, and Enter for the default button. Messages it has consumed must not
        // be dispatched again.
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    DeleteObject(g_simSun);
    DeleteObject(g_tahoma);
    return 0;
}

// Helpers of the control tests.
#include "ControlTestSupport.h"

#include "shell/skin/Skin.h"

// Keeps the trailing backslash, so "dir\prog.exe" gives "dir\" and callers can append file names
// directly. A path with no backslash gives npos + 1, which is 0, and so an empty string.
std::string TestProgramDirectory() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string directory(path);
    return directory.substr(0, directory.find_last_of('\\') + 1);
}

void LoadDefaultSkin(int fontSet, int colour) {
    LoadSkinChoice(TestProgramDirectory(), SkinChoice{fontSet, colour});
}

void LoadScratchSkin(const ScratchDir& dir, const std::string& skinIni) {
    // CreateDirectoryA makes one level at a time, so the parents come first. Its result is
    // ignored, so levels that already exist do no harm. dir.Path() must end with a separator
    // because "skin" is appended to it directly.
    CreateDirectoryA((dir.Path() + "skin").c_str(), nullptr);
    CreateDirectoryA((dir.Path() + "skin\\0").c_str(), nullptr);
    CreateDirectoryA((dir.Path() + "skin\\0\\0").c_str(), nullptr);
    WriteTextFile(dir.Path() + "skin\\0\\0\\skin.ini", skinIni);
    // The choice {0, 0} pairs with the skin\0\0 directories written above.
    LoadSkinChoice(dir.Path(), SkinChoice{0, 0});
}

void PumpMessages(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    // The do-while makes at least one pass even for zero milliseconds, and the unsigned
    // subtraction stays correct when GetTickCount wraps.
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Sleeping between passes lets timers and posted messages arrive before the loop empties
        // the queue again.
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

bool RecordingParent::Create(int width, int height) {
    return Wnd::RegisterClass(L"QorTestParent") &&
           Wnd::Create(L"QorTestParent", L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 0, width, height,
                       nullptr);
}

bool RecordingParent::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
        case WM_NOTIFY:
            // Only the notify code is kept, and every notification is answered 0.
            notifyCodes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
            *result = 0;
            return true;
        // Without a drawItem callback the item counts as not drawn (FALSE). With one, its result
        // decides.
        case WM_DRAWITEM:
            *result =
                drawItem && drawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
            return true;
        // Scroll messages are recorded and answered TRUE here, never passed on to Wnd::OnMessage,
        // so the parent itself never scrolls.
        case WM_HSCROLL:
        case WM_VSCROLL:
        case 0x1014:  // LVM_SCROLL
            messages.push_back({message, wParam, lParam});
            *result = TRUE;
            return true;
        default:
            return Wnd::OnMessage(message, wParam, lParam, result);
    }
}

Rendering::Rendering(HWND window) : dc_(nullptr) {
    RECT client;
    GetClientRect(window, &client);
    WindowDc screen(nullptr);
    // The bitmap takes the client size; a client rectangle starts at 0,0, so right and bottom are
    // its width and height.
    bitmap_.Reset(CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
    previous_ = SelectObject(dc_.Get(), bitmap_.Get());
    // WM_PRINTCLIENT has the window paint its client area into dc_, so Pixel and Count read this
    // copy rather than the screen.
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_.Get()), PRF_CLIENT);
}

int Rendering::Count(const RECT& area, COLORREF colour) const {
    int count = 0;
    // The rectangle is half-open: right and bottom are excluded, so {0, 0, 2, 3} probes 6 pixels.
    // An empty or inverted rectangle counts 0.
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            count += Pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
    MemoryDc dc(nullptr);
    // The bitmap stays selected into the memory DC only for the scope, just long enough for
    // GetPixel.
    SelectObjectScope select(dc.Get(), bitmap);
    return GetPixel(dc.Get(), x, y);
}

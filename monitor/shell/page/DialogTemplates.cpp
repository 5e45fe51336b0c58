#include "shell/page/DialogTemplates.h"

#include <cstring>

InMemoryTemplate::InMemoryTemplate(DWORD style, DWORD exStyle, short width, short height,
                                   const wchar_t* title) {
    DLGTEMPLATE head = {};
    head.style = style;
    head.dwExtendedStyle = exStyle;
    head.cx = width;
    head.cy = height;
    words.resize(sizeof(head) / sizeof(WORD));
    std::memcpy(words.data(), &head, sizeof(head));
    words.push_back(0);  // no menu
    words.push_back(0);  // the standard dialog class
    for (const wchar_t* c = title; *c != L'\0'; ++c) {
        words.push_back(static_cast<WORD>(*c));
    }
    words.push_back(0);
    if (style & DS_SETFONT) {
        words.push_back(9);
        for (const wchar_t* c = L"MS Shell Dlg"; *c != L'\0'; ++c) {
            words.push_back(static_cast<WORD>(*c));
        }
        words.push_back(0);
    }
    words.push_back(0);  // slack: a template is read in whole DWORDs
}

const DLGTEMPLATE* ChildWindowTemplate() {
    // Clipping its children: a window erasing its background never paints over
    // its list, tabs and bars after they painted.
    static const InMemoryTemplate child(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | DS_CONTROL,
                                        0, 100, 60, L"");
    return child.Get();
}

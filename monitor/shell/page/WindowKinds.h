#pragma once
// The table of window kinds: each kind's title and template, and the
// constructors the program hands over (the shell never knows the windows'
// code). A kind without a constructor opens as the base window.
#include <functional>
#include <memory>

#include "shell/page/PageFile.h"

class PageFrame;
class PageWindow;

struct WindowKindInfo {
    const wchar_t* title;
    int templateId;
};
// Kinds 0 (blank) .. 10.
const WindowKindInfo& KindInfo(int32_t kind);

using PageWindowMaker =
    std::function<std::unique_ptr<PageWindow>(PageFrame&, PageNode&, const WindowSettings&)>;

struct WindowKindTable {
    PageWindowMaker makers[kLastWindowKind + 1];
};

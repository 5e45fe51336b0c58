#pragma once
// The objects behind this process's windows, looked up on every message.
// A window property would hold them too, but under Wine every GetProp is a
// round trip to the server: a list page asks for some thousand of them.
// This table stays inside the process (a lock, a hash lookup).
#include <windows.h>

enum class WindowSlot { kWnd, kDialog, kModeless };

void AttachWindowObject(HWND window, WindowSlot slot, void* object);
// The object attached in that slot, or null.
void* WindowObject(HWND window, WindowSlot slot);
void DetachWindowObject(HWND window, WindowSlot slot);

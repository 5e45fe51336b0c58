#pragma once
// Where the login dialog's elements sit: "x,y,width,height" under the skin
// file's [Login] keys, each with its default.
#include <windows.h>

#include <string>

struct LoginLayout {
    RECT verify, softkb, combo1, list1, sysLink1, edit1, edit2, edit3, check1, static1, button1,
        button2;
};

// The skin file's [Login] keys; a missing file or key takes the default.
LoginLayout ReadLoginLayout(const std::string& skinFile);

// "x,y,w,h" as a rectangle; fallback when the text has fewer than four numbers.
RECT ParseLayoutRect(const std::string& text, const RECT& fallback);

#pragma once
// The control rectangles of the order panels' skin sections: "x,y,width,height"
// for a control, eight numbers for a book level that carries its volume cell
// too. Plain C++, so that the values of any file can be tried natively.
#include <string>

constexpr int kMaxSkinRectNumbers = 8;

// count (1..kMaxSkinRectNumbers) comma-separated integers as "%i" reads them;
// text after them is ignored. False when fewer numbers stand there, and then
// out[] keeps what it held (the caller's defaults).
bool ParseSkinRect(const std::string& text, int out[], int count);

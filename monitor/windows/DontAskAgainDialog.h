#pragma once
// The confirmation with a "不再提示" box (caption "确认"): a question the
// administrator may ask never to see again.
#include <windows.h>

class TradingKernel;

// Shows the question (at most 255 bytes of its GBK text, cut between
// characters; the dialog takes the size of the text, "\n" breaking lines).
// True for 确定; *dontAskAgain is true when the box was ticked at 确定.
bool AskDontAskAgain(HWND owner, const wchar_t* question, bool* dontAskAgain);

// Asks; 确定 with the box ticked stores 1 under settingKey of the user's
// settings ("NoForceCloseNotify", the kernel's copy and qoradmin.ini), so
// that the caller, reading it, asks no more. 取消 stores nothing, ticked or not.
bool ConfirmOrStopAsking(HWND owner, TradingKernel& kernel, const wchar_t* question,
                         const char* settingKey);

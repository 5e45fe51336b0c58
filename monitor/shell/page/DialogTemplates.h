#pragma once
// Empty dialog templates made in memory: a borderless child (page windows
// without a template of their own) and a popup with a caption (dialogs whose
// controls are made at initialisation).
#include <windows.h>

#include <vector>

class InMemoryTemplate {
  public:
    InMemoryTemplate(DWORD style, DWORD exStyle, short width, short height, const wchar_t* title);
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words.data()); }

  private:
    std::vector<WORD> words;
};

const DLGTEMPLATE* ChildWindowTemplate();

#pragma once
// The program directory from the program file's path as GetModuleFileNameW
// gives it: the working directory of the whole program.
#include <string>

// modulePath holds length characters of a buffer of capacity characters. False
// when the path is missing, was cut off (it filled the buffer) or names no
// directory; else directory receives it without the file name.
bool ProgramDirectoryOf(const wchar_t* modulePath, unsigned long length, unsigned long capacity,
                        std::wstring* directory);

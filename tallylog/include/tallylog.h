#pragma once
// tallylog: the trade-log writer library. The desktop program loads it at run
// time (tallylog.dll) and looks the six operations up by name.
//
// Texts are GBK byte strings, paths too. Each record (a code, one or two texts
// and the time) is in the file before Log/Logs returns; see docs/tallylog.md
// for the file format.
#include <stdint.h>

#ifdef _WIN32
#ifdef TALLYLOG_BUILDING
#define TALLYLOG_API __declspec(dllexport)
#else
#define TALLYLOG_API __declspec(dllimport)
#endif
#define TALLYLOG_CALL __stdcall
#else
#define TALLYLOG_API __attribute__((visibility("default")))
#define TALLYLOG_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef void* TallyLogHandle;

// The value GetDllVersion returns; callers refuse any other.
#define TALLYLOG_VERSION 1

// Open modes. Both hand each record to the system in one write before
// returning, so a crash of the calling program loses nothing that was logged;
// mode 1 also flushes it to the device (survives a crash of the machine).
#define TALLYLOG_MODE_WRITTEN 0
#define TALLYLOG_MODE_FLUSHED 1

// Error numbers (results of Open, Log and Logs; texts from GetErrorMsg).
#define TALLYLOG_OK 0
#define TALLYLOG_E_ARGUMENT 1   // null path or handle pointer, unknown mode, bad text count
#define TALLYLOG_E_DIRECTORY 2  // the file's directory could not be created
#define TALLYLOG_E_OPEN 3       // the file could not be opened or created
#define TALLYLOG_E_NOT_LOG 4    // the file exists and is not a trade log
#define TALLYLOG_E_TOO_MANY 5   // too many logs open at once
#define TALLYLOG_E_WRITE 6      // the record could not be written whole
#define TALLYLOG_E_HANDLE 7     // not an open log (never opened, or closed)
#define TALLYLOG_E_TOO_LONG 8   // a record larger than the format allows
#define TALLYLOG_E_MEMORY 9     // out of memory

TALLYLOG_API int TALLYLOG_CALL GetDllVersion(void);
// Opens (creating the file and its missing directories) the log at path for
// appending. Returns 0 and sets *handle, or an error number.
TALLYLOG_API int TALLYLOG_CALL Open(const char* path, int mode, TallyLogHandle* handle);
TALLYLOG_API void TALLYLOG_CALL Close(TallyLogHandle handle);
// A GBK text for an error number; never null.
TALLYLOG_API const char* TALLYLOG_CALL GetErrorMsg(int error);
// Appends a record of one text (null counts as empty). reserved1/2 are 0.
TALLYLOG_API int TALLYLOG_CALL Log(TallyLogHandle handle, int code, const char* text, int reserved1,
                                   int reserved2);
// Appends a record of count texts (1 or 2).
TALLYLOG_API int TALLYLOG_CALL Logs(TallyLogHandle handle, int code, const char* const* texts,
                                    int count, int reserved1, int reserved2);

// Pointer types for binding the operations by name.
typedef int(TALLYLOG_CALL* TallyGetDllVersionFn)(void);
typedef int(TALLYLOG_CALL* TallyOpenFn)(const char*, int, TallyLogHandle*);
typedef void(TALLYLOG_CALL* TallyCloseFn)(TallyLogHandle);
typedef const char*(TALLYLOG_CALL* TallyGetErrorMsgFn)(int);
typedef int(TALLYLOG_CALL* TallyLogFn)(TallyLogHandle, int, const char*, int, int);
typedef int(TALLYLOG_CALL* TallyLogsFn)(TallyLogHandle, int, const char* const*, int, int, int);

#ifdef __cplusplus
}
#endif

/*
 * Gives the kernel the Windows tick count in milliseconds and the local time, copied field by
 * field from SYSTEMTIME.
 */
#include <windows.h>

#include "kernel/TimeSource.h"

uint32_t SystemTimeSource::TickCount() {
    return GetTickCount();
}

LocalTime SystemTimeSource::Now() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    LocalTime t;
    t.year = st.wYear;
    t.month = st.wMonth;
    t.day = st.wDay;
    t.hour = st.wHour;
    t.minute = st.wMinute;
    t.second = st.wSecond;
    return t;
}

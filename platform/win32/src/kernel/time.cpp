// The clock (GetTickCount, GetTickCount64) and waiting (Sleep).
#include <windows.h>

#include <chrono>
#include <thread>

#include "host/host.h"

extern "C" DWORD WINAPI GetTickCount(void) {
    return qv::host::TickCount();
}

extern "C" ULONGLONG WINAPI GetTickCount64(void) {
    return qv::host::TickCount64();
}

extern "C" void WINAPI Sleep(DWORD ms) {
    // An infinite wait never returns; the thread sleeps a day at a time forever.
    if (ms == INFINITE) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(24));
    }
    if (ms == 0) {
        // A zero wait gives up the rest of the time slice instead of sleeping.
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The ids of the running process and of its (one) thread.
#include <windows.h>

#include <sys/syscall.h>
#include <unistd.h>

extern "C" DWORD WINAPI GetCurrentThreadId(void) {
    return DWORD(syscall(SYS_gettid));
}

extern "C" DWORD WINAPI GetCurrentProcessId(void) {
    return DWORD(getpid());
}

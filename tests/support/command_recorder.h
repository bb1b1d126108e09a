// A GETINPUTCOMMAND for the framework's tests: counts the commands it is
// handed and keeps the last one's arguments. It answers 42, which the
// window procedure must not pass on.
#pragma once

#include <windows.h>

namespace command_recorder {

struct CommandSeen {
    int calls = 0;
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
};
inline CommandSeen command;

inline LRESULT CALLBACK RecordCommand(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    command = {command.calls + 1, window, message, wparam, lparam};
    return 42;
}

} // namespace command_recorder

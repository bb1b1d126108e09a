// The extra bytes a class reserves, for itself and for each of its windows:
// values read and written at a byte offset, which must lie wholly inside.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace qv::user {

// False, with ERROR_INVALID_INDEX, when size bytes at index do not fit.
inline bool ExtraFits(const std::vector<uint8_t>& extra, int index, size_t size) {
    if (index < 0 || size_t(index) + size > extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    return true;
}

template <typename T> bool ReadExtra(const std::vector<uint8_t>& extra, int index, T& out) {
    if (!ExtraFits(extra, index, sizeof(T))) return false;
    std::memcpy(&out, extra.data() + index, sizeof(T));
    return true;
}

// Stores value and gives back the value it replaced.
template <typename T> bool SwapExtra(std::vector<uint8_t>& extra, int index, T value, T& old) {
    if (!ReadExtra(extra, index, old)) return false;
    std::memcpy(extra.data() + index, &value, sizeof(T));
    return true;
}

// What Get/SetWindowLong and Get/SetClassLong do with an index >= 0: extra
// is NULL when the window handle was refused (its error already set); 0 on
// any failure, as Win32 answers.
template <typename T> T GetExtraValue(const std::vector<uint8_t>* extra, int index) {
    T value{};
    return extra && ReadExtra(*extra, index, value) ? value : T{};
}
template <typename T> T SetExtraValue(std::vector<uint8_t>* extra, int index, T value) {
    T old{};
    return extra && SwapExtra(*extra, index, value, old) ? old : T{};
}

} // namespace qv::user

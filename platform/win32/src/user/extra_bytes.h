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

} // namespace qv::user

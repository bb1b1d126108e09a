// Global memory: fixed and moveable blocks, their lock counts, sizes and
// contents across reallocation, and what freeing returns.
#include "conformance.h"

namespace {

void FixedBlocksAreTheirOwnPointers() {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 100);
    CHECK(block != nullptr);
    CHECK_EQ(GlobalSize(block), 100);
    char* p = static_cast<char*>(GlobalLock(block));
    CHECK(p == static_cast<void*>(block));
    CHECK(p[0] == 0 && p[99] == 0);
    CHECK(GlobalHandle(p) == block);
    GlobalUnlock(block);
    CHECK(GlobalFree(block) == nullptr);
}

void MoveableBlocksCountLocksAndKeepTheirContents() {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    CHECK(block != nullptr);
    CHECK_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0);
    char* p = static_cast<char*>(GlobalLock(block));
    CHECK(p != nullptr && p != static_cast<void*>(block));
    CHECK(GlobalHandle(p) == block);
    CHECK(GlobalLock(block) == p);
    CHECK_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2);
    CHECK(GlobalUnlock(block));
    SetLastError(12345);
    // The last unlock returns FALSE and says NO_ERROR.
    CHECK(!GlobalUnlock(block));
    CHECK_EQ(GetLastError(), NO_ERROR);
    std::memcpy(GlobalLock(block), "quorvel", 8);
    GlobalUnlock(block);
    // Growing keeps the contents; the handle stays the block's.
    HGLOBAL grown = GlobalReAlloc(block, 4096, GMEM_MOVEABLE);
    CHECK(grown == block);
    CHECK_EQ(GlobalSize(grown), 4096);
    CHECK(std::memcmp(GlobalLock(grown), "quorvel", 8) == 0);
    GlobalUnlock(grown);
    CHECK(GlobalFree(grown) == nullptr);
}

void BadBlocksAreRefused() {
    CHECK(GlobalLock(nullptr) == nullptr);
    CHECK_EQ(GlobalSize(nullptr), 0);
    // Freeing NULL is harmless and returns NULL.
    CHECK(GlobalFree(nullptr) == nullptr);
}

} // namespace

int main() {
    FixedBlocksAreTheirOwnPointers();
    MoveableBlocksCountLocksAndKeepTheirContents();
    BadBlocksAreRefused();
    return conformance::Report("global_memory");
}

// Cursors and icons, and the cursor's position. The predefined ones are
// shared system objects: their handles are fixed values outside the table,
// never counted as live and never destroyed. Cursors read from files are
// the program's own.
#include <cstdio>
#include <vector>

#include "common/fault.h"
#include "user/cursor_file.h"
#include "user/user_state.h"

namespace qv::user {

namespace {

// One cursor read from a file; host_id stays 0 when the host could not make an image cursor of it,
// and HostCursorOf then shows the arrow instead.
struct CursorObject {
    host::CursorId host_id = 0;
};

// Only file cursors live in this table; the shared system handles never enter it, which is why
// Valid and Destroy check SystemIndex before the table.
HandleTable<CursorObject>& Cursors() {
    static HandleTable<CursorObject> table(HandleKind::Cursor);
    return table;
}

struct SystemEntry {
    WORD id;
    bool icon;
    host::SystemCursor shape;
};

// Index + 1 is the generation field of the shared handle.
constexpr SystemEntry kSystem[] = {
    {32512, false, host::SystemCursor::Arrow},       {32513, false, host::SystemCursor::IBeam},
    {32514, false, host::SystemCursor::Wait},        {32515, false, host::SystemCursor::Cross},
    {32516, false, host::SystemCursor::UpArrow},     {32640, false, host::SystemCursor::SizeAll},
    {32641, false, host::SystemCursor::Arrow},       {32642, false, host::SystemCursor::SizeNWSE},
    {32643, false, host::SystemCursor::SizeNESW},    {32644, false, host::SystemCursor::SizeWE},
    {32645, false, host::SystemCursor::SizeNS},      {32646, false, host::SystemCursor::SizeAll},
    {32648, false, host::SystemCursor::No},          {32649, false, host::SystemCursor::Hand},
    {32650, false, host::SystemCursor::AppStarting}, {32651, false, host::SystemCursor::Help},
    {32512, true, host::SystemCursor::Arrow},        {32513, true, host::SystemCursor::Arrow},
    {32514, true, host::SystemCursor::Arrow},        {32515, true, host::SystemCursor::Arrow},
    {32516, true, host::SystemCursor::Arrow},        {32517, true, host::SystemCursor::Arrow},
    {32518, true, host::SystemCursor::Arrow},
};
constexpr size_t kSystemCount = sizeof kSystem / sizeof kSystem[0];

// Shared handles have slot bits 0, which the table never gives out.
uintptr_t SystemHandle(size_t index) {
    // Index + 1 goes in the generation field, so index 0 gives generation 1 and a nonzero handle
    // even though its slot bits are zero.
    return (uintptr_t(HandleKind::Cursor) << 28) | (uintptr_t(index + 1) << 16);
}

// The reverse of SystemHandle: a cursor-kind value with zero slot bits and a generation from 1 to
// kSystemCount maps back to its index; any other value, including every handle the table gives
// out, gives -1.
int SystemIndex(HCURSOR h) {
    uintptr_t v = HandleValue(h);
    if (handle_bits::KindOf(v) != HandleKind::Cursor || (v & 0xFFFF) != 0) return -1;
    size_t gen = (v >> 16) & handle_bits::kGenMask;
    return gen >= 1 && gen <= kSystemCount ? int(gen - 1) : -1;
}

// Host cursors for the system shapes are made on first use and cached per index; a creation that
// returns 0 is tried again on the next call.
host::CursorId SystemHostCursor(size_t index) {
    static host::CursorId ids[kSystemCount] = {};
    if (!ids[index]) ids[index] = host::CreateSystemCursor(kSystem[index].shape);
    return ids[index];
}

// The first entry whose id and icon flag both match wins, so an icon and a cursor with the same id
// get different handles.
HCURSOR LoadShared(HINSTANCE instance, LPCSTR name, bool icon) {
    // The program has no resources of its own: only the system's exist.
    if (instance == nullptr && IS_INTRESOURCE(name)) {
        WORD id = WORD(reinterpret_cast<uintptr_t>(name));
        for (size_t i = 0; i < kSystemCount; ++i)
            if (kSystem[i].id == id && kSystem[i].icon == icon)
                return HandleFrom<HCURSOR>(SystemHandle(i));
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

// show_count starts at 0, and the cursor shows only while it is 0 or more.
struct CursorState {
    HCURSOR current = nullptr;
    int show_count = 0;
};
CursorState& C() {
    static CursorState c;
    return c;
}

bool Valid(HCURSOR h) {
    return SystemIndex(h) >= 0 || Cursors().Get(HandleValue(h)) != nullptr;
}

void Apply() {
    host::SetCursor(C().show_count >= 0 && C().current ? HostCursorOf(C().current) : 0);
}

// Reads in 64 KiB chunks and stops once the data passes kMax, so a missing file and an oversized
// one both return false and are reported alike. An empty file returns true with no data and then
// fails as a bad format.
bool ReadFile(const char* path, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    // Cursor files are small; a huge one is not a cursor.
    constexpr size_t kMax = 4u << 20;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out.insert(out.end(), buf, buf + n);
        if (out.size() > kMax) break;
    }
    std::fclose(f);
    return out.size() <= kMax;
}

// Shared handles report success and stay usable. A file cursor that is current is cleared, and the
// host is switched to the arrow before its host cursor is destroyed, so the host is not left
// showing it.
bool Destroy(HCURSOR h, DWORD error) {
    if (SystemIndex(h) >= 0) return true; // shared: stays
    auto obj = Cursors().Remove(HandleValue(h));
    if (!obj) {
        SetLastError(error);
        return false;
    }
    if (C().current == h) {
        C().current = nullptr;
        host::SetCursor(SystemHostCursor(0));
    }
    if (obj->host_id) host::DestroyCursor(obj->host_id);
    return true;
}

} // namespace

// Icon handles all show the arrow, system cursors their own shape; an unknown handle gives 0.
host::CursorId HostCursorOf(HCURSOR h) {
    int sys = SystemIndex(h);
    if (sys >= 0) return kSystem[sys].icon ? SystemHostCursor(0) : SystemHostCursor(size_t(sys));
    CursorObject* c = Cursors().Get(HandleValue(h));
    if (!c) return 0;
    // A cursor the host could not make shows as the arrow.
    return c->host_id ? c->host_id : SystemHostCursor(0);
}

} // namespace qv::user

using namespace qv::user;

extern "C" HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    return LoadShared(instance, name, false);
}

extern "C" HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    return LoadShared(instance, name, true);
}

extern "C" HCURSOR WINAPI LoadCursorFromFileA(LPCSTR path) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (qv::ShouldFail("LoadCursorFromFileA")) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::vector<uint8_t> data;
    if (!ReadFile(path, data)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    CursorImage img;
    if (!ParseCursorFile(data.data(), data.size(), img)) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    auto obj = std::make_unique<CursorObject>();
    obj->host_id = qv::host::CreateImageCursor(img.image, img.hot_x, img.hot_y);
    qv::host::CursorId id = obj->host_id;
    uintptr_t h = Cursors().Add(std::move(obj));
    // The host cursor already exists when the table is found full, so it is destroyed here rather
    // than left behind.
    if (!h) {
        if (id) qv::host::DestroyCursor(id);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return qv::HandleFrom<HCURSOR>(h);
}

// A null cursor is accepted and clears the current one; an invalid handle fails and leaves the
// current cursor as it was. The host is updated only on a real change.
extern "C" HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    HCURSOR prev = C().current;
    if (cursor && !Valid(cursor)) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return nullptr;
    }
    C().current = cursor;
    if (cursor != prev) Apply();
    return prev;
}

extern "C" HCURSOR WINAPI GetCursor(void) {
    return C().current;
}

extern "C" int WINAPI ShowCursor(BOOL show) {
    // Each call moves the count by one, so n hides need n shows: from 0, FALSE gives -1 and hides,
    // and TRUE then gives 0 and shows again.
    C().show_count += show ? 1 : -1;
    Apply();
    return C().show_count;
}

extern "C" BOOL WINAPI DestroyCursor(HCURSOR cursor) {
    return Destroy(cursor, ERROR_INVALID_CURSOR_HANDLE);
}

extern "C" BOOL WINAPI DestroyIcon(HICON icon) {
    return Destroy(icon, ERROR_INVALID_ICON_HANDLE);
}

extern "C" BOOL WINAPI GetCursorPos(LPPOINT pt) {
    if (!Given(pt)) return FALSE;
    int x = 0, y = 0;
    qv::host::GetCursorPos(x, y);
    pt->x = x;
    pt->y = y;
    return TRUE;
}

extern "C" BOOL WINAPI SetCursorPos(int x, int y) {
    qv::host::SetCursorPos(x, y);
    return TRUE;
}

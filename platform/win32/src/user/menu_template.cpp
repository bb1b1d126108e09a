// LoadMenuIndirectA: a menu and its drop-downs built from a standard
// (version 0) menu template in memory.
//
// The template belongs to the caller and carries no size, so nothing can
// bound how far it reaches. The reader assumes what Win32 assumes: every
// level of items ends with an item marked MF_END and every text with a 0
// WCHAR; it never reads past the MF_END that closes the top level. What it
// can refuse, it does: a template of another version, and drop-downs
// nested deeper than kMaxDepth (a hostile template must not exhaust the
// stack here or in every later walk of the tree).
#include <cstring>

#include "common/cp1252.h"
#include "user/menu_state.h"

using namespace qv::user;

namespace {

constexpr int kMaxDepth = 64;

class TemplateReader {
  public:
    explicit TemplateReader(const void* start) : at_(static_cast<const unsigned char*>(start)) {}

    // Words are read byte-wise: the caller's memory need not be aligned.
    WORD Word() {
        WORD w;
        std::memcpy(&w, at_, sizeof w);
        at_ += sizeof w;
        return w;
    }
    void Skip(size_t bytes) { at_ += bytes; }
    const unsigned char* Position() const { return at_; }

    // A 0-ended UTF-16 text as Windows-1252, '?' for what it cannot hold
    // (each half of a surrogate pair included, as Win32's conversion does).
    std::string Text() {
        std::string out;
        for (WORD unit = Word(); unit != 0; unit = Word()) {
            int byte = unit >= 0xD800 && unit <= 0xDFFF ? -1 : qv::CodePointToCp1252(unit);
            out += byte < 0 ? '?' : char(byte);
        }
        return out;
    }

  private:
    const unsigned char* at_;
};

// Appends the items of one level to `menu`, up to and including the one
// marked MF_END; false when the template is refused or a menu cannot be made.
bool ReadItems(TemplateReader& reader, HMENU menu, int depth) {
    if (depth > kMaxDepth) return false;
    for (;;) {
        WORD option = reader.Word();
        WORD id = option & MF_POPUP ? 0 : reader.Word();
        const unsigned char* text_at = reader.Position();
        std::string text = reader.Text();
        UINT flags = option & ~UINT(MF_END | MF_POPUP);
        if (option & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            if (!sub) return false;
            if (!ReadItems(reader, sub, depth + 1) ||
                !AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                             text.c_str())) {
                DestroyMenu(sub);
                return false;
            }
        } else {
            // No identifier, no flags and no text: how a separator is written.
            if (id == 0 && flags == 0 && text.empty()) flags = MF_SEPARATOR;
            LPCSTR content = text.c_str();
            // An owner-drawn item's data is where its text lies in the
            // template; a bitmap item names no bitmap a template could hold.
            if (flags & MF_OWNERDRAW)
                content = reinterpret_cast<LPCSTR>(text_at);
            else if (flags & MF_BITMAP)
                content = nullptr;
            if (!AppendMenuA(menu, flags, id, content)) return false;
        }
        if (option & MF_END) return true;
    }
}

} // namespace

extern "C" HMENU WINAPI LoadMenuIndirectA(const MENUTEMPLATEA* menu_template) {
    if (!menu_template) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    TemplateReader reader(menu_template);
    WORD version = reader.Word();
    WORD offset = reader.Word(); // bytes between the header and the first item
    if (version != 0) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    reader.Skip(offset);
    HMENU menu = CreateMenu();
    if (!menu) return nullptr;
    if (!ReadItems(reader, menu, 0)) {
        DestroyMenu(menu);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return menu;
}

// The snapshot's status-bar options: parsing them, and handing them to the
// framework the way an application does.
#include "status_bar_options.h"

#include <windows.h>
#include <commctrl.h>
#include <quorvel.h>

#include <charconv>

namespace snapshot {

namespace {

bool ParseInt(std::string_view text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

// "100,200,-1" gives 100, 200 and -1; "100," fails at the empty rest, "1,,2" fails on the empty
// piece, a 21st edge fails the size check, and an empty text fails because no edge was read.
bool ParseEdges(std::string_view text, std::vector<int32_t>& edges) {
    edges.clear();
    while (!text.empty()) {
        const size_t comma = text.find(',');
        int edge = 0;
        if (!ParseInt(text.substr(0, comma), edge) || edges.size() == 20) return false;
        edges.push_back(edge);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        if (text.empty()) return false;
    }
    return !edges.empty();
}

// Splits at the first '=', so the text may itself hold '=': "3=a=b" gives part 3 with text "a=b";
// an empty text is accepted.
bool ParsePartText(std::string_view text, std::pair<int, std::string>& out) {
    const size_t eq = text.find('=');
    int part = 0;
    if (eq == std::string_view::npos || !ParseInt(text.substr(0, eq), part) || part < 0 ||
        part > 255)
        return false;
    out = {part, std::string(text.substr(eq + 1))};
    return true;
}

// Without a request the framework's globals stay as they were.
void RequestStatusBar(const StatusBarOptions& options) {
    if (!options.wanted) return;
    quorvel::SHOWSTATUSBAR = true;
    quorvel::MAXSTATUSITEM = int32_t(options.edges.size());
    // STATUSITEM is filled from index 1, so edges[0] goes into STATUSITEM[1] and the last edge
    // into STATUSITEM[MAXSTATUSITEM].
    for (size_t i = 0; i < options.edges.size(); ++i)
        quorvel::STATUSITEM[int64_t(i) + 1] = options.edges[i];
}

// Texts go out in the order given, so a later text for the same part replaces an earlier one; part
// numbers are not checked against the edge count.
void ApplyStatusTexts(const StatusBarOptions& options) {
    for (const auto& [part, text] : options.texts)
        SendMessageA(quorvel::HSTATUS, SB_SETTEXTA, WPARAM(part),
                     reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace snapshot

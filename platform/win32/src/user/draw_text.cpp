// DrawTextA: text laid out in a rectangle with Win32's formatting flags
// (alignment, vertical centring of a single line, an ellipsis where the
// text does not fit, measuring without drawing, '&' prefixes), drawn with
// ExtTextOutA in the DC's font, colours and background mode.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/gdi_internal.h"

namespace {

constexpr std::string_view kEllipsis = "...";

struct Line {
    std::string text;
    int underline = -1; // index of the character a '&' prefix marks, or -1
};

// Takes the '&' prefixes out: "&x" marks x, "&&" is one '&'.
Line WithoutPrefixes(std::string_view s) {
    Line line;
    line.text.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != '&') line.underline = int(line.text.size());
        } else if (s[i] == '&') {
            continue; // a '&' at the end marks nothing
        }
        line.text.push_back(s[i]);
    }
    return line;
}

std::vector<std::string_view> SplitLines(std::string_view s, bool single) {
    std::vector<std::string_view> lines;
    if (single) {
        lines.push_back(s);
        return lines;
    }
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\r' && s[i] != '\n') continue;
        lines.push_back(s.substr(start, i - start));
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.push_back(s.substr(start));
    return lines;
}

// The advances of one line's characters, kept for the whole call.
struct Measure {
    HDC dc;
    std::vector<int> advances;
    int64_t Width(std::string_view s) {
        int64_t w = 0;
        if (qv::gdi::CharacterAdvances(dc, s, advances))
            for (int a : advances)
                w += a;
        return w;
    }
};

// Cuts the line so that it and "..." fit in `room` pixels, then ends it
// with "...".
void EndWithEllipsis(Measure& m, Line& line, int64_t room) {
    const int64_t budget = room - m.Width(kEllipsis);
    m.Width(line.text);
    const std::vector<int> advances = m.advances;
    int64_t used = 0;
    size_t keep = 0;
    while (keep < advances.size() && used + advances[keep] <= budget)
        used += advances[keep++];
    line.text.resize(keep);
    line.text.append(kEllipsis);
    if (line.underline >= int(keep)) line.underline = -1;
}

} // namespace

extern "C" int WINAPI DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rc, UINT format) {
    TEXTMETRICA tm;
    if (!text || !rc || count < -1 || !GetTextMetricsA(hdc, &tm)) return 0;
    Measure m{hdc, {}};
    const std::string_view all(text, count == -1 ? std::strlen(text) : size_t(count));
    const bool single = (format & DT_SINGLELINE) != 0;
    const int64_t room = int64_t(rc->right) - rc->left;

    std::vector<Line> lines;
    int64_t widest = 0;
    for (std::string_view s : SplitLines(all, single)) {
        Line line = (format & DT_NOPREFIX) ? Line{std::string(s), -1} : WithoutPrefixes(s);
        if ((format & DT_END_ELLIPSIS) && !(format & DT_CALCRECT) && m.Width(line.text) > room)
            EndWithEllipsis(m, line, room);
        widest = std::max(widest, m.Width(line.text));
        lines.push_back(std::move(line));
    }
    const int64_t height = int64_t(tm.tmHeight) * int64_t(lines.size());

    if (format & DT_CALCRECT) {
        rc->right = LONG(std::min<int64_t>(int64_t(rc->left) + widest, INT32_MAX));
        rc->bottom = LONG(std::min<int64_t>(int64_t(rc->top) + height, INT32_MAX));
        return int(std::min<int64_t>(height, INT32_MAX));
    }

    int64_t y = rc->top;
    if (single && (format & DT_VCENTER))
        y = (int64_t(rc->top) + rc->bottom - tm.tmHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        y = int64_t(rc->bottom) - tm.tmHeight;
    const UINT clip = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    for (const Line& line : lines) {
        const int64_t w = m.Width(line.text);
        int64_t x = rc->left;
        if (format & DT_CENTER)
            x = rc->left + (room - w) / 2;
        else if (format & DT_RIGHT)
            x = rc->right - w;
        ExtTextOutA(hdc, int(x), int(y), clip, rc, line.text.data(), UINT(line.text.size()),
                    nullptr);
        if (line.underline >= 0) {
            // The prefixed character is underlined just below the baseline.
            const std::string_view before =
                std::string_view(line.text).substr(0, size_t(line.underline));
            const int64_t ux = x + m.Width(before);
            const int64_t uw =
                m.Width(std::string_view(line.text).substr(size_t(line.underline), 1));
            const int64_t uy = y + tm.tmAscent + 1;
            RECT mark{LONG(ux), LONG(uy), LONG(ux + uw), LONG(uy + 1)};
            if (clip) IntersectRect(&mark, &mark, rc);
            qv::gdi::FillSolid(hdc, mark, GetTextColor(hdc));
        }
        y += tm.tmHeight;
    }
    const int64_t result = (single && (format & (DT_VCENTER | DT_BOTTOM))) ? y - rc->top : height;
    return int(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

// The snapshot's status bar: the framework window photographed with a
// status bar of the given parts and texts, as an application would ask for
// one (SHOWSTATUSBAR, STATUSITEM, MAXSTATUSITEM before the window exists,
// SB_SETTEXTA once it does).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace snapshot {

struct StatusBarOptions {
    bool wanted = false;
    std::vector<int32_t> edges;                     // right edges, at most 20
    std::vector<std::pair<int, std::string>> texts; // part, Windows-1252 text
};

// "100,200,-1": false for anything else or more than 20 edges.
bool ParseEdges(std::string_view text, std::vector<int32_t>& edges);
// "N=TEXT" with N a part from 0 to 255.
bool ParsePartText(std::string_view text, std::pair<int, std::string>& out);

// Sets the framework's status-bar globals; call before the demo starts.
void RequestStatusBar(const StatusBarOptions& options);
// Puts the texts into the bar the framework made (nothing when none).
void ApplyStatusTexts(const StatusBarOptions& options);

} // namespace snapshot

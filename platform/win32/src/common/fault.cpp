// Forced failures of named platform calls, as the test seam asks for them.
#include "common/fault.h"
#include "common/handle_table.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <win32/testing.h>

namespace qv {

namespace {

struct Plan {
    int pass = 0;  // calls to let through before failing
    int times = 0; // calls to fail then (-1: all)
    int failed = 0;
};

// Never destroyed: exit handlers may still ask how many failures happened.
std::map<std::string, Plan, std::less<>>& Plans() {
    static auto& plans = *new std::map<std::string, Plan, std::less<>>;
    return plans;
}

} // namespace

bool ShouldFail(FailableCall call) {
    auto& plans = Plans();
    if (plans.empty()) return false;
    auto it = plans.find(std::string_view(call.name()));
    if (it == plans.end()) return false;
    Plan& p = it->second;
    if (p.pass > 0) {
        --p.pass;
        return false;
    }
    if (p.times == 0) return false;
    if (p.times > 0) --p.times;
    ++p.failed;
    return true;
}

namespace testing {

void FailCall(const char* function, int times, int after) {
    bool known = false;
    for (std::string_view name : kFailableCalls)
        known = known || name == function;
    if (!known) {
        // A typo would make a test pass without failing anything.
        std::fprintf(stderr, "FailCall: %s cannot be made to fail\n", function);
        std::abort();
    }
    Plans()[function] = Plan{after, times, 0};
}

void ClearFailures() {
    Plans().clear();
}

int ForcedFailures(const char* function) {
    auto it = Plans().find(std::string_view(function));
    return it == Plans().end() ? 0 : it->second.failed;
}

std::vector<std::string> FailableCalls() {
    return std::vector<std::string>(std::begin(kFailableCalls), std::end(kFailableCalls));
}

LiveObjects CountLiveObjects() {
    LiveObjects n;
    n.windows = LiveObjectsOfKind(HandleKind::Window);
    n.dcs = LiveObjectsOfKind(HandleKind::DC);
    n.bitmaps = LiveObjectsOfKind(HandleKind::Bitmap);
    n.palettes = LiveObjectsOfKind(HandleKind::Palette);
    n.regions = LiveObjectsOfKind(HandleKind::Region);
    n.brushes = LiveObjectsOfKind(HandleKind::Brush);
    n.cursors = LiveObjectsOfKind(HandleKind::Cursor);
    n.gl_contexts = LiveObjectsOfKind(HandleKind::GLContext);
    n.globals = LiveObjectsOfKind(HandleKind::Global);
    n.fonts = LiveObjectsOfKind(HandleKind::Font);
    n.menus = LiveObjectsOfKind(HandleKind::Menu);
    return n;
}

} // namespace testing
} // namespace qv

// The whole-program frame benchmark: the demo's own loop, headless at 800
// by 600, against the plain OpenGL program that issues the same frame
// without the framework, and against the demo with a three-part status bar
// (the application asks for one before the window exists), and against the
// demo with that bar and the explorer's four image buttons over it, where
// one hover change and one move that changes nothing are counted in uploads. Each run is its own
// process (the framework keeps one window per process, as a program does); runs of the two
// alternate so that drift in the machine's speed falls on both alike.
//
//   quorvel-frame-bench [--frames N] [--rounds R] [--dir DIR]
//
// Reports the median milliseconds per frame of each, their ratios, and the
// median time from process start to the first presented frame; for the bar,
// the child-surface uploads per steady frame and the time to repaint the
// bar after a text change. The first
// two frames of every run are left out of the frame figures as warm-up.
#include "demo.h"
#include "explorer.h"
#include "frame_clock.h"

#include <windows.h>
#include <commctrl.h>
#include <quorvel.h>
#include <win32/testing.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <new>
#include <vector>

extern char** environ;

// Every C++ allocation of the process is counted, so that the report can
// show what the framework allocates while the demo's frames run.
namespace {
std::atomic<long> gAllocations{0};
}
void* operator new(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;

double MedianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The bar's texts, and what a text change costs: the bar's repaint (its
// text laid out and blended from the glyph cache) measured right after the
// first frame, which the frame figures leave out as warm-up. The first
// change draws characters never drawn before, so it also rasterises them.
void TimeStatusTextChanges() {
    auto set = [](int part, const char* text) {
        SendMessageA(quorvel::HSTATUS, SB_SETTEXTA, WPARAM(part), reinterpret_cast<LPARAM>(text));
    };
    set(2, "Esc per uscire");
    auto start = Clock::now();
    set(1, "Citt\xE0 \xC8 \xF9 0123456789 frame");
    UpdateWindow(quorvel::HSTATUS);
    const double cold = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    std::vector<double> warm;
    char text[32];
    for (int i = 0; i < 200; ++i) {
        std::snprintf(text, sizeof text, "frame %d", i);
        start = Clock::now();
        set(1, text);
        UpdateWindow(quorvel::HSTATUS);
        warm.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::printf("text_change_us %.1f %.1f\n", cold, MedianOf(warm));
}

// The explorer's four buttons over the framework window, with its pictures
// (read from buttons/ in the working directory).
void CreateExplorerButtons() {
    for (const explorer::ButtonPlace& b : explorer::kButtons) {
        quorvel::BMPTYPE = b.pictures;
        CreateWindowExA(0, quorvel::SZHOVERCLASS, "", WS_CHILD | WS_VISIBLE, b.x, b.y,
                        explorer::kButtonSide, explorer::kButtonSide, quorvel::HWINDOW,
                        reinterpret_cast<HMENU>(intptr_t(b.id)), GetModuleHandleA(nullptr),
                        nullptr);
    }
    quorvel::BMPTYPE.clear();
}

// With buttons, the pointer goes onto one six frames before the end (the
// hover look: one button repaints), and three frames later moves by a pixel
// inside its shape (nothing changes). Uploads are read at each step.
struct HoverSteps {
    int onto = 0, within = 0, end = 0;
    uint64_t at_onto = 0, at_within = 0, at_end = 0;
    void Step(HWND window, int count) {
        const explorer::ButtonPlace& b = explorer::kButtons[1];
        const int x = b.x + explorer::kButtonSide / 2, y = b.y + explorer::kButtonSide / 2;
        if (count == onto) {
            at_onto = qv::testing::SurfaceUploads();
            qv::testing::InjectMouseMove(window, x, y);
        } else if (count == within) {
            at_within = qv::testing::SurfaceUploads();
            qv::testing::InjectMouseMove(window, x + 1, y);
        } else if (count == end) {
            at_end = qv::testing::SurfaceUploads();
        }
    }
};

// The demo itself, measured from its present hook; Escape goes in after
// the frame before the last, so the loop ends after `frames` frames. With
// `status_bar` the application first asks for a bar of three parts; with
// `buttons` it also puts the explorer's buttons over the window.
int RunDemoChild(int frames, bool status_bar, bool buttons) {
    if (status_bar) {
        quorvel::SHOWSTATUSBAR = true;
        quorvel::MAXSTATUSITEM = 3;
        quorvel::STATUSITEM[1] = 200;
        quorvel::STATUSITEM[2] = 500;
        quorvel::STATUSITEM[3] = -1;
    }
    frame_clock::Start();
    qv::testing::SetMessageBoxResponder(
        [](HWND, const std::string&, const std::string&, UINT type) {
            return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
        });
    // Allocations are counted from the end of the second frame to the end
    // of the frame that takes Escape: steady frames, no start-up.
    struct Child {
        frame_clock::Recorder recorder;
        int escape_after;
        bool status_bar, buttons;
        long at_second = 0, at_escape = 0;
        uint64_t uploads_at_second = 0, uploads_at_escape = 0;
        HoverSteps hover;
    } child{frame_clock::Recorder(frames + 8),
            std::max(frames - 1, 1),
            status_bar,
            buttons,
            0,
            0,
            0,
            0,
            HoverSteps{}};
    if (buttons && child.escape_after > 9)
        child.hover = {child.escape_after - 6, child.escape_after - 3, child.escape_after};
    qv::testing::SetPresentHook([state = &child](HWND window) {
        state->recorder.Presented();
        if (state->recorder.Count() == 1 && state->buttons) CreateExplorerButtons();
        if (state->recorder.Count() == 1 && state->status_bar) TimeStatusTextChanges();
        state->hover.Step(window, state->recorder.Count());
        if (state->recorder.Count() == 2) {
            state->at_second = gAllocations.load();
            state->uploads_at_second = qv::testing::SurfaceUploads();
        }
        if (state->recorder.Count() == state->escape_after) {
            state->at_escape = gAllocations.load();
            state->uploads_at_escape = qv::testing::SurfaceUploads();
            qv::testing::InjectKey(window, VK_ESCAPE, true);
        }
    });
    int status = RunIsometricDemo();
    qv::testing::SetPresentHook({});
    child.recorder.Print(stdout);
    std::printf("frame_allocations %ld %d\n", child.at_escape - child.at_second,
                std::max(frames - 3, 0));
    // The steady frames end where the pointer comes in.
    const uint64_t steady_end = child.hover.onto ? child.hover.at_onto : child.uploads_at_escape;
    std::printf("frame_uploads %llu\n",
                static_cast<unsigned long long>(steady_end - child.uploads_at_second));
    if (child.hover.onto)
        std::printf("hover_uploads %llu %llu\n",
                    static_cast<unsigned long long>(child.hover.at_within - child.hover.at_onto),
                    static_cast<unsigned long long>(child.hover.at_end - child.hover.at_within));
    return status;
}

struct Run {
    bool ok = false;
    long allocations = -1; // C++ allocations over `allocation_frames` steady frames
    int allocation_frames = 0;
    long uploads = 0;                            // child surfaces uploaded over the same frames
    double text_cold_us = 0, text_warm_us = 0;   // a bar's repaint after a text change
    long hover_uploads = -1, still_uploads = -1; // after a hover change; after a move within
    double first_frame_ms = 0;
    std::vector<double> frame_ms;
};

Run Spawn(const std::vector<std::string>& args) {
    Run run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(fds[0]);
    if (spawned != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;

    std::istringstream in(text);
    std::string word;
    bool first = false;
    while (in >> word) {
        if (word == "first_frame_ms") {
            first = bool(in >> run.first_frame_ms);
        } else if (word == "frame_allocations") {
            in >> run.allocations >> run.allocation_frames;
        } else if (word == "frame_uploads") {
            in >> run.uploads;
        } else if (word == "hover_uploads") {
            in >> run.hover_uploads >> run.still_uploads;
        } else if (word == "text_change_us") {
            in >> run.text_cold_us >> run.text_warm_us;
        } else if (word == "frame_ms") {
            std::string line;
            std::getline(in, line);
            std::istringstream values(line);
            for (double v; values >> v;)
                run.frame_ms.push_back(v);
        }
    }
    run.ok = first && !run.frame_ms.empty();
    return run;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string SelfDirectory() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = 0;
    std::string p(path);
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

struct Series {
    std::vector<double> frames, first;
    int failed = 0;
    long allocations = 0, uploads = 0;
    int allocation_frames = 0;
    std::vector<double> text_cold, text_warm;
    std::vector<double> hover_uploads, still_uploads;
    void Add(const Run& run) {
        if (!run.ok) {
            ++failed;
            return;
        }
        uploads += run.uploads;
        if (run.hover_uploads >= 0) {
            hover_uploads.push_back(double(run.hover_uploads));
            still_uploads.push_back(double(run.still_uploads));
        }
        if (run.text_warm_us > 0) {
            text_cold.push_back(run.text_cold_us);
            text_warm.push_back(run.text_warm_us);
        }
        if (run.allocations >= 0) {
            allocations += run.allocations;
            allocation_frames += run.allocation_frames;
        }
        // Warm-up: the first frames pay for first use of textures and code.
        size_t skip = std::min<size_t>(2, run.frame_ms.size() - 1);
        frames.insert(frames.end(), run.frame_ms.begin() + long(skip), run.frame_ms.end());
        first.push_back(run.first_frame_ms);
    }
};

} // namespace

int main(int argc, char** argv) {
    int frames = 40, rounds = 3;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        auto value = [&](int& out) {
            if (i + 1 >= argc) return false;
            out = std::atoi(argv[++i]);
            return true;
        };
        bool ok = false;
        if (std::strcmp(argv[i], "--child-demo") == 0 && value(frames)) {
            setenv("QUORVEL_VIDEO", "offscreen", 1);
            return RunDemoChild(std::max(frames, 1), false, false);
        } else if (std::strcmp(argv[i], "--child-demo-status-bar") == 0 && value(frames)) {
            setenv("QUORVEL_VIDEO", "offscreen", 1);
            return RunDemoChild(std::max(frames, 1), true, false);
        } else if (std::strcmp(argv[i], "--child-demo-buttons") == 0 && value(frames)) {
            setenv("QUORVEL_VIDEO", "offscreen", 1);
            return RunDemoChild(std::max(frames, 1), true, true);
        } else if (std::strcmp(argv[i], "--frames") == 0) {
            ok = value(frames) && frames >= 4;
        } else if (std::strcmp(argv[i], "--rounds") == 0) {
            ok = value(rounds) && rounds >= 1;
        } else if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
            dir = argv[++i];
            ok = true;
        }
        if (!ok) {
            std::fprintf(stderr, "usage: quorvel-frame-bench [--frames N (>= 4)] [--rounds R] "
                                 "[--dir DIR]\n");
            return 2;
        }
    }

    const std::string self_dir = SelfDirectory();
    // The textures are read from the working directory; by default that is
    // where the binaries and the generated textures land.
    if (dir.empty()) dir = self_dir;
    if (chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "quorvel-frame-bench: cannot enter '%s'\n", dir.c_str());
        return 1;
    }
    setenv("QUORVEL_VIDEO", "offscreen", 1);

    const std::string count = std::to_string(frames);
    const std::vector<std::string> demo = {self_dir + "/quorvel-frame-bench", "--child-demo",
                                           count};
    const std::vector<std::string> plain = {self_dir + "/quorvel-plain-frame", "--frames", count};
    const std::vector<std::string> bar = {self_dir + "/quorvel-frame-bench",
                                          "--child-demo-status-bar", count};
    const std::vector<std::string> buttons = {self_dir + "/quorvel-frame-bench",
                                              "--child-demo-buttons", count};
    Series demo_series, plain_series, bar_series, buttons_series;
    // The machine's speed drifts (other work, thermal state); the ratio of
    // two runs of one round, taken back to back, is steadier than the ratio
    // of the pooled figures, so both are reported.
    std::vector<double> round_ratios, bar_ratios, button_ratios;
    auto steady = [](const Run& run) {
        return Median({run.frame_ms.begin() + 2, run.frame_ms.end()});
    };
    for (int r = 0; r < rounds; ++r) {
        Run a, b, c, d;
        if (r % 2 == 0) {
            a = Spawn(demo);
            c = Spawn(bar);
            d = Spawn(buttons);
            b = Spawn(plain);
        } else {
            b = Spawn(plain);
            d = Spawn(buttons);
            c = Spawn(bar);
            a = Spawn(demo);
        }
        demo_series.Add(a);
        plain_series.Add(b);
        bar_series.Add(c);
        buttons_series.Add(d);
        if (a.ok && a.frame_ms.size() > 2 && d.ok && d.frame_ms.size() > 2 && steady(a) > 0)
            button_ratios.push_back(steady(d) / steady(a));
        const bool a_ok = a.ok && a.frame_ms.size() > 2;
        if (a_ok && b.ok && b.frame_ms.size() > 2 && steady(b) > 0)
            round_ratios.push_back(steady(a) / steady(b));
        if (a_ok && c.ok && c.frame_ms.size() > 2 && steady(a) > 0)
            bar_ratios.push_back(steady(c) / steady(a));
    }
    if (demo_series.frames.empty() || plain_series.frames.empty() || bar_series.frames.empty()) {
        std::fprintf(stderr,
                     "quorvel-frame-bench: %d demo, %d plain and %d status-bar runs failed\n",
                     demo_series.failed, plain_series.failed, bar_series.failed);
        return 1;
    }

    const double demo_ms = Median(demo_series.frames), plain_ms = Median(plain_series.frames);
    std::printf("frame benchmark, headless, 800x600, %d rounds of %d frames\n", rounds, frames);
    std::printf("  demo (framework)      %8.3f ms/frame   (median of %zu frames)\n", demo_ms,
                demo_series.frames.size());
    std::printf("  plain OpenGL          %8.3f ms/frame   (median of %zu frames)\n", plain_ms,
                plain_series.frames.size());
    std::printf("  ratio demo / plain    %8.4f   (pooled medians)\n",
                plain_ms > 0 ? demo_ms / plain_ms : 0.0);
    if (!round_ratios.empty())
        std::printf("  ratio demo / plain    %8.4f   (median of %zu rounds, range %.4f to %.4f)\n",
                    Median(round_ratios), round_ratios.size(),
                    *std::min_element(round_ratios.begin(), round_ratios.end()),
                    *std::max_element(round_ratios.begin(), round_ratios.end()));
    std::printf("  start to first frame  %8.1f ms demo, %.1f ms plain (medians)\n",
                Median(demo_series.first), Median(plain_series.first));
    if (demo_series.allocation_frames > 0)
        std::printf("  C++ allocations       %8.2f per demo frame (%ld over %d steady frames)\n",
                    double(demo_series.allocations) / demo_series.allocation_frames,
                    demo_series.allocations, demo_series.allocation_frames);
    const double bar_ms = Median(bar_series.frames);
    std::printf("  demo with status bar  %8.3f ms/frame   (median of %zu frames)\n", bar_ms,
                bar_series.frames.size());
    std::printf("  ratio bar / no bar    %8.4f   (pooled medians)\n",
                demo_ms > 0 ? bar_ms / demo_ms : 0.0);
    if (!bar_ratios.empty())
        std::printf("  ratio bar / no bar    %8.4f   (median of %zu rounds, range %.4f to %.4f)\n",
                    Median(bar_ratios), bar_ratios.size(),
                    *std::min_element(bar_ratios.begin(), bar_ratios.end()),
                    *std::max_element(bar_ratios.begin(), bar_ratios.end()));
    if (bar_series.allocation_frames > 0)
        std::printf("  C++ allocations       %8.2f per frame with the bar\n",
                    double(bar_series.allocations) / bar_series.allocation_frames);
    if (bar_series.allocation_frames > 0)
        std::printf("  bar surface uploads   %8.2f per steady frame (%ld over %d frames)\n",
                    double(bar_series.uploads) / bar_series.allocation_frames, bar_series.uploads,
                    bar_series.allocation_frames);
    if (!bar_series.text_warm.empty())
        std::printf(
            "  bar text change       %8.1f us to repaint (median); %.1f us the first time,\n"
            "                        rasterising its new characters\n",
            Median(bar_series.text_warm), Median(bar_series.text_cold));
    if (!buttons_series.frames.empty()) {
        const double buttons_ms = Median(buttons_series.frames);
        std::printf("  bar and 4 buttons     %8.3f ms/frame   (median of %zu frames)\n", buttons_ms,
                    buttons_series.frames.size());
        std::printf("  ratio buttons / bare  %8.4f   (pooled medians)\n",
                    demo_ms > 0 ? buttons_ms / demo_ms : 0.0);
        if (!button_ratios.empty())
            std::printf(
                "  ratio buttons / bare  %8.4f   (median of %zu rounds, range %.4f to %.4f)\n",
                Median(button_ratios), button_ratios.size(),
                *std::min_element(button_ratios.begin(), button_ratios.end()),
                *std::max_element(button_ratios.begin(), button_ratios.end()));
        if (buttons_series.allocation_frames > 0)
            std::printf("  surface uploads       %8.2f per steady frame with bar and buttons\n",
                        double(buttons_series.uploads) / buttons_series.allocation_frames);
        if (!buttons_series.hover_uploads.empty())
            std::printf("  hover change          %8.1f uploads (median); a move that changes no\n"
                        "                        mode: %.1f\n",
                        Median(buttons_series.hover_uploads), Median(buttons_series.still_uploads));
    }
    if (demo_series.failed || plain_series.failed || bar_series.failed)
        std::printf("  (%d demo, %d plain and %d status-bar runs failed and are left out)\n",
                    demo_series.failed, plain_series.failed, bar_series.failed);
    return 0;
}

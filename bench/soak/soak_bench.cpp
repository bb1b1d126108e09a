// The soak: the demo's real entry (or, with --explorer, the example
// application with its status bar and image buttons) run headless for many
// frames with a user's input, sampling every so many frames what the process holds:
// resident memory, the heap in use (all of it, and what C++'s new holds),
// the layer's live objects of each kind and the GL textures and display
// lists alive. It prints the samples as a table and the growth between the
// second sample and the last; a program that holds steady shows zero growth
// in every count and no trend in memory.
//
//   quorvel-soak [frames (100000)] [--every N (10000)] [--explorer]
#include "demo.h"
#include "explorer.h"
#include "resource_census.h"
#include "scripted_input.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// The bytes held through C++'s new: the framework's and the layer's
// objects (and those of a C++ library beneath, such as the GL driver's
// shader compiler). The heap as a whole also holds what the C libraries
// beneath allocate (the GL driver, SDL, pixman), so the two columns tell
// apart whose memory moves.
namespace {
std::atomic<long> cxx_bytes{0};
}
void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    cxx_bytes.fetch_add(long(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    cxx_bytes.fetch_sub(long(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}

namespace {

struct Sample {
    long frame = 0;
    long rss_kib = 0, heap_kib = 0, cxx_kib = 0;
    census::Census census;
};

long ResidentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long HeapKiB() {
    const struct mallinfo2 m = mallinfo2();
    return long((m.uordblks + m.hblkhd) / 1024);
}

Sample Take(long frame) {
    return Sample{frame, ResidentKiB(), HeapKiB(), cxx_bytes.load() / 1024, census::Take()};
}

void PrintHeader() {
    std::printf("%9s %9s %9s %8s %7s %4s %8s %7s %8s %7s %7s %8s %7s %8s %6s\n", "frame", "rss_KiB",
                "heap_KiB", "c++_KiB", "windows", "dcs", "bitmaps", "palettes", "regions",
                "brushes", "cursors", "contexts", "globals", "textures", "lists");
}

void Print(const Sample& s) {
    const auto& l = s.census.live;
    std::printf("%9ld %9ld %9ld %8ld %7zu %4zu %8zu %7zu %8zu %7zu %7zu %8zu %7zu %8zu %6zu\n",
                s.frame, s.rss_kib, s.heap_kib, s.cxx_kib, l.windows, l.dcs, l.bitmaps, l.palettes,
                l.regions, l.brushes, l.cursors, l.gl_contexts, l.globals, s.census.textures,
                s.census.display_lists);
    std::fflush(stdout);
}

long Grown(size_t last, size_t second) {
    return long(last) - long(second);
}

} // namespace

int main(int argc, char** argv) {
    long frames = 100000, every = 10000;
    bool run_explorer = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--every") == 0 && i + 1 < argc)
            every = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--explorer") == 0)
            run_explorer = true;
        else
            frames = std::atol(argv[i]);
    }
    if (frames < 2 * every || every < 1) {
        std::fprintf(stderr, "usage: %s [frames >= 2 * every] [--every N] [--explorer]\n", argv[0]);
        return 2;
    }
    setenv("QUORVEL_VIDEO", "offscreen", 1);

    // Input stops a little before the end, so that Escape finds the queue
    // empty and the run ends at the frame count asked for.
    const long quiet_from = frames - 100;
    std::vector<Sample> samples;
    long frame = 0;
    qv::testing::SetMessageBoxResponder([](HWND, const std::string&, const std::string&, UINT) {
        return IDNO; // the captioned 800 by 600 window
    });
    PrintHeader();
    qv::testing::SetPresentHook([&](HWND window) {
        ++frame;
        if (frame % every == 0) {
            samples.push_back(Take(frame));
            Print(samples.back());
        }
        if (frame < quiet_from) {
            if (run_explorer)
                scripted_input::PlayOverButtons(window, frame, explorer::kButtons,
                                                explorer::kButtonSide);
            else
                scripted_input::Play(window, frame);
        }
        if (frame == frames - 1) qv::testing::InjectKey(window, VK_ESCAPE, true);
    });
    const int status = run_explorer ? RunExplorer() : RunIsometricDemo();
    qv::testing::SetPresentHook({});

    const Sample& second = samples[1];
    const Sample& last = samples.back();
    const auto& a = second.census.live;
    const auto& b = last.census.live;
    std::printf(
        "growth from frame %ld to %ld: rss %+ld KiB, heap %+ld KiB, c++ %+ld KiB, windows %+ld, "
        "dcs %+ld, "
        "bitmaps %+ld, palettes %+ld, regions %+ld, brushes %+ld, cursors %+ld, "
        "contexts %+ld, globals %+ld, textures %+ld, lists %+ld (%ld frames, status %d)\n",
        second.frame, last.frame, last.rss_kib - second.rss_kib, last.heap_kib - second.heap_kib,
        last.cxx_kib - second.cxx_kib, Grown(b.windows, a.windows), Grown(b.dcs, a.dcs),
        Grown(b.bitmaps, a.bitmaps), Grown(b.palettes, a.palettes), Grown(b.regions, a.regions),
        Grown(b.brushes, a.brushes), Grown(b.cursors, a.cursors),
        Grown(b.gl_contexts, a.gl_contexts), Grown(b.globals, a.globals),
        Grown(last.census.textures, second.census.textures),
        Grown(last.census.display_lists, second.census.display_lists), frame, status);
    return status;
}

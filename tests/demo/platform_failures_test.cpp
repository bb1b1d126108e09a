// Every platform call that the demo and the framework make and that can
// fail, failed once at its first call and once at a later one: the program
// either goes on as the framework specifies for that failure or ends with
// the framework's error box and status 1. Never a crash, a hang, a
// sanitizer report or a leaked object. The table names every call the
// layer can fail, so a new one without a row is noticed.
#include "demo.h"

#include <commctrl.h>
#include <quorvel.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../framework/image_test_files.h"

using namespace quorvel;

namespace {

// ---- the programs --------------------------------------------------------------

enum class Program {
    Demo,       // the demo's own entry, exactly as the binary runs it
    PictureApp, // an application with a file cursor and icon that turns a
                // picture into a region every frame
    StatusApp,  // an application with a three-part status bar in a font of
                // its own, whose text it changes every frame
};

// Frames a run draws before Escape ends it, and the most any run may take.
constexpr int kFramesBeforeEscape = 6;
constexpr int kFrameLimit = 2000;
constexpr unsigned kSecondsLimit = 60;

int frames = 0;

// Every frame of both programs starts with glClear of the colour buffer
// alone, whether or not a context is current: it is the frame clock here.
void OnFrame() {
    ++frames;
    if (frames == kFramesBeforeEscape) qv::testing::InjectKey(HWINDOW, VK_ESCAPE, true);
    if (frames > kFrameLimit) {
        std::fprintf(stderr, "the loop did not end\n");
        std::_Exit(98);
    }
}

} // namespace

extern "C" void GLAPIENTRY glClear(GLbitfield mask) {
    if (mask == GL_COLOR_BUFFER_BIT) OnFrame();
    static auto real = reinterpret_cast<void (*)(GLbitfield)>(dlsym(RTLD_NEXT, "glClear"));
    real(mask);
}

namespace {

image_test::FolderCleanup cleanup; // the files below, once the parent ends

// An 8-bit picture of 64 by 90 pixels whose key-coloured columns alternate
// with opaque ones: 32 rectangles a row, 2880 in all, so the rectangle
// batch grows (GlobalReAlloc) and is turned into regions twice (CombineRgn).
std::string PictureFile() {
    image_test::Bmp bmp;
    bmp.width = 64;
    bmp.height = 90;
    bmp.bits = 8;
    bmp.palette = {0x000000, 0xC08040};
    for (int i = 0; i < bmp.width * bmp.height; ++i)
        bmp.pixels.push_back(uint32_t(i % 2));
    return image_test::Write("striped.bmp", bmp);
}

// A 16 by 16 cursor file: 24 bits a pixel with its AND mask.
std::string CursorFile() {
    std::vector<uint8_t> f;
    auto put = [&](uint32_t v, int n) { image_test::Put(f, v, n); };
    const uint32_t pixels = 16 * 16 * 3, mask = 16 * 4, image = 40 + pixels + mask;
    put(0, 2), put(2, 2), put(1, 2);
    put(16, 1), put(16, 1), put(0, 2), put(2, 2), put(3, 2), put(image, 4), put(22, 4);
    put(40, 4), put(16, 4), put(32, 4), put(1, 2), put(24, 2);
    for (int i = 0; i < 6; ++i)
        put(0, 4);
    for (uint32_t i = 0; i < pixels; ++i)
        f.push_back(uint8_t(i * 7));
    for (uint32_t i = 0; i < mask; ++i)
        f.push_back(0);
    return image_test::WriteBytes("pointer.cur", f);
}

int RunPictureApp() {
    static const std::string cursor = CursorFile();
    const std::string picture = PictureFile();
    OGLWINDOWSETTING(FILECURSOR, cursor.c_str(), FILEICON, cursor.c_str());
    CREATEOGLWINDOW("Regioni", 320, 240, 32, false);
    do {
        glClear(GL_COLOR_BUFFER_BIT);
        SETGLMSG();
        HPALETTE palette = nullptr;
        HBITMAP bitmap = LOADBMPFROMFILE(picture, palette);
        HRGN region = BITMAPTOREGION(picture, 0x000000, 0);
        if (region) DeleteObject(region);
        if (bitmap) DeleteObject(bitmap);
        if (palette) DeleteObject(palette);
        SwapBuffers(DCWINDOW);
    } while (ACTIVE);
    DELETEOGLWINDOW();
    // The class keeps its cursor and icon; the program made them from its
    // file, so it destroys them once the window is gone.
    WNDCLASSA main_class{};
    if (GetClassInfoA(GetModuleHandleA(nullptr), "GLWindow", &main_class)) {
        if (main_class.hCursor) DestroyCursor(main_class.hCursor);
        if (main_class.hIcon) DestroyIcon(main_class.hIcon);
    }
    return 0;
}

int RunStatusApp() {
    SHOWSTATUSBAR = true;
    MAXSTATUSITEM = 3;
    STATUSITEM[1] = 100;
    STATUSITEM[2] = 200;
    STATUSITEM[3] = -1;
    CREATEOGLWINDOW("Stato", 320, 240, 32, false);
    // Without its own font the bar keeps the default GUI font.
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "");
    if (HSTATUS && font) SendMessageA(HSTATUS, WM_SETFONT, WPARAM(font), TRUE);
    int frame = 0;
    do {
        glClear(GL_COLOR_BUFFER_BIT);
        SETGLMSG();
        if (HSTATUS) {
            char text[32];
            std::snprintf(text, sizeof text, "Frame %d", ++frame);
            SendMessageA(HSTATUS, SB_SETTEXTA, 1, LPARAM(text));
        }
        SwapBuffers(DCWINDOW);
    } while (ACTIVE);
    DELETEOGLWINDOW();
    if (font) DeleteObject(font);
    return 0;
}

int RunProgram(Program program) {
    switch (program) {
    case Program::Demo:
        return RunIsometricDemo();
    case Program::PictureApp:
        return RunPictureApp();
    case Program::StatusApp:
        return RunStatusApp();
    }
    return 2;
}

const char* failing_call = "";

// Reports whether the forced failure happened and that the program ended
// through its normal exit path (a sanitizer report or a crash never gets
// here).
void ReportExit() {
    std::fprintf(stderr, "forced=%d clean-exit\n", qv::testing::ForcedFailures(failing_call));
    std::fflush(stderr);
}

// Runs `program` with `call` failing once after `after` calls went through,
// then exits with the program's status after printing what it left alive.
[[noreturn]] void RunFailing(Program program, const char* call, int after) {
    alarm(kSecondsLimit); // a hang ends in SIGALRM, never in a passing run
    failing_call = call;
    std::atexit(ReportExit);
    qv::testing::SetVirtualScreenSize(1024, 768);
    qv::testing::SetMessageBoxResponder(
        [](HWND, const std::string& text, const std::string& caption, UINT) {
            if (caption == "Video!") return IDNO;
            std::fprintf(stderr, "box=%s caption=%s\n", text.c_str(), caption.c_str());
            return IDOK;
        });
    qv::testing::FailCall(call, 1, after);
    const auto before = qv::testing::CountLiveObjects(); // the stock objects
    const int status = RunProgram(program);
    const auto after_run = qv::testing::CountLiveObjects();
    auto left = [](size_t now, size_t then) { return long(now) - long(then); };
    std::fprintf(stderr,
                 "left windows=%ld dcs=%ld contexts=%ld bitmaps=%ld palettes=%ld regions=%ld "
                 "cursors=%ld globals=%ld status=%d\n",
                 left(after_run.windows, before.windows), left(after_run.dcs, before.dcs),
                 left(after_run.gl_contexts, before.gl_contexts),
                 left(after_run.bitmaps, before.bitmaps), left(after_run.palettes, before.palettes),
                 left(after_run.regions, before.regions), left(after_run.cursors, before.cursors),
                 left(after_run.globals, before.globals), status);
    std::exit(status);
}

// ---- the table -----------------------------------------------------------------

constexpr const char* kNothingLeft =
    "left windows=0 dcs=0 contexts=0 bitmaps=0 palettes=0 regions=0 cursors=0 globals=0 status=0";

// What the program does when the call fails.
struct Outcome {
    const char* box = nullptr; // the error box's text, or none: the program goes on
};
const Outcome GoesOn{};
const Outcome RegistrationBox{"Errore di registro per la rispettiva applicazione!"};
const Outcome WindowBox{"Impossibile creare la finestra per la rispettiva applicazione!"};
// The message holds the Windows-1252 byte of its accented letter.
const Outcome InitialisationBox{"la rispettiva applicazione non . stata inizilizata!"};

// The program makes the call only once: there is no later call to fail.
constexpr int kOnlyOnce = -1;

struct Row {
    const char* call;
    Program program;
    Outcome first;
    int later; // calls let through before the later failure, or kOnlyOnce
    Outcome at_later;
};

// clang-format off
const Row kRows[] = {
    {"MessageBoxA",         Program::Demo,       GoesOn,            kOnlyOnce, GoesOn},
    {"RegisterClassA",      Program::Demo,       RegistrationBox,   kOnlyOnce, GoesOn},
    {"RegisterClassExA",    Program::Demo,       GoesOn,            kOnlyOnce, GoesOn},
    // The later call makes the status window: the program goes on without it.
    {"CreateWindowExA",     Program::StatusApp,  WindowBox,         1,         GoesOn},
    {"GetDC",               Program::Demo,       InitialisationBox, kOnlyOnce, GoesOn},
    {"ChoosePixelFormat",   Program::Demo,       InitialisationBox, kOnlyOnce, GoesOn},
    {"SetPixelFormat",      Program::Demo,       InitialisationBox, kOnlyOnce, GoesOn},
    {"wglCreateContext",    Program::Demo,       InitialisationBox, kOnlyOnce, GoesOn},
    {"wglMakeCurrent",      Program::Demo,       GoesOn,            1,         GoesOn},
    {"SwapBuffers",         Program::Demo,       GoesOn,            3,         GoesOn},
    {"LoadImageA",          Program::Demo,       GoesOn,            2,         GoesOn},
    {"CreateCompatibleDC",  Program::PictureApp, GoesOn,            3,         GoesOn},
    {"CreateDIBSection",    Program::PictureApp, GoesOn,            2,         GoesOn},
    {"ExtCreateRegion",     Program::PictureApp, GoesOn,            1,         GoesOn},
    {"CombineRgn",          Program::PictureApp, GoesOn,            2,         GoesOn},
    {"GlobalAlloc",         Program::PictureApp, GoesOn,            2,         GoesOn},
    {"GlobalReAlloc",       Program::PictureApp, GoesOn,            20,        GoesOn},
    {"LoadCursorFromFileA", Program::PictureApp, GoesOn,            1,         GoesOn},
    {"CreateFontIndirectA", Program::StatusApp,  GoesOn,            kOnlyOnce, GoesOn},
};
// clang-format on

TEST(PlatformFailureTable, HasARowForEveryCallTheLayerCanFail) {
    std::set<std::string> rows, failable;
    for (const Row& row : kRows)
        EXPECT_TRUE(rows.insert(row.call).second) << row.call << " has two rows";
    for (const std::string& call : qv::testing::FailableCalls())
        failable.insert(call);
    for (const std::string& call : failable)
        EXPECT_TRUE(rows.count(call)) << call << " can fail but has no row";
    for (const std::string& call : rows)
        EXPECT_TRUE(failable.count(call)) << call << " has a row but cannot fail";
}

class PlatformFailureDeathTest : public testing::TestWithParam<Row> {};

void ExpectOutcome(const Row& row, int after, const Outcome& outcome, bool fails) {
    const std::string forced = std::string("forced=") + (fails ? "1" : "0") + " clean-exit";
    if (outcome.box)
        EXPECT_EXIT(RunFailing(row.program, row.call, after), testing::ExitedWithCode(1),
                    std::string("box=") + outcome.box + " caption=Error\n" + forced);
    else
        EXPECT_EXIT(RunFailing(row.program, row.call, after), testing::ExitedWithCode(0),
                    std::string(kNothingLeft) + "\n" + forced);
}

TEST_P(PlatformFailureDeathTest, FirstCall) {
    const Row& row = GetParam();
    ExpectOutcome(row, 0, row.first, true);
}

TEST_P(PlatformFailureDeathTest, LaterCall) {
    const Row& row = GetParam();
    if (row.later == kOnlyOnce) {
        // A second call never comes: failing it changes nothing.
        ExpectOutcome(row, 1, GoesOn, false);
    } else {
        ExpectOutcome(row, row.later, row.at_later, true);
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, PlatformFailureDeathTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.call);
                         });

} // namespace

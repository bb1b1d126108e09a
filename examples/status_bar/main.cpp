// A framework application with a status bar: three parts (200 and 500
// pixels wide, the last to the window's edge) under an isometric view of a
// turning teapot. The first part keeps the framework's own text, the second
// counts the frames, the third says how to leave. Escape ends it.
#include <quorvel.h>
#include <commctrl.h>

#include <cstdio>

using namespace quorvel;

namespace {

void SetPartText(int part, const char* text) {
    SendMessageA(HSTATUS, SB_SETTEXTA, WPARAM(part), reinterpret_cast<LPARAM>(text));
}

} // namespace

int main() {
    // The bar is asked for before the window exists.
    SHOWSTATUSBAR = true;
    MAXSTATUSITEM = 3;
    STATUSITEM[1] = 200;
    STATUSITEM[2] = 500;
    STATUSITEM[3] = -1;

    OGLWINDOWSETTING(ARROW, "", GENERIC, "");
    CREATEOGLWINDOW("Quorvel: barra di stato", 800, 600, 32, false);
    SetPartText(2, "Esc per uscire");

    OPENGL_INITISOMETRIC(1.0, 120.0, 0.0, 0.1, 0.15, 0.2);
    SETGLREFRACTIVE();
    SETGLLIGHT(GL_LIGHT0, 0.0f, 10.0f, 10.0f, 0.0f);
    glEnable(GL_DEPTH_TEST);

    long frame = 0;
    do {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SETGLMSG();
        // A new text twice a second or so: the bar shows it at the next swap.
        if (frame % 30 == 0) {
            char text[64];
            std::snprintf(text, sizeof text, "Fotogrammi: %ld", frame);
            SetPartText(1, text);
        }
        glPushMatrix();
        glRotatef(float(frame % 360), 0.0f, 1.0f, 0.0f);
        glRotatef(90.0f, -1.0f, 0.0f, 0.0f);
        PUTGLTEAPOT(0.0f, 0.0f, 0.0f, 2.0f, 16);
        glPopMatrix();
        SwapBuffers(DCWINDOW);
        if (frame++ == 0) std::puts("first frame presented"), std::fflush(stdout);
    } while (ACTIVE);

    DELETEOGLWINDOW();
    return 0;
}

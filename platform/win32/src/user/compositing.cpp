// What a window shows when it presents: its children's GDI surfaces, bottom
// of the z-order first, each clipped by its ancestors' client areas (a
// window without GL shows its own surface beneath them). Over a GL window
// this happens at every buffer swap; a window without GL presents when the
// program next goes to its message queue and something in it has changed.
#include <algorithm>
#include <map>

#include "gdi/gdi_internal.h"
#include "user/menu_bar.h"
#include "user/menu_tracking.h"
#include "user/user_state.h"

namespace qv::user {

namespace {

host::Layer LayerOf(HWND hwnd, const gdi::SurfacePixels& surface, POINT origin,
                    const RECT& visible) {
    host::Layer l;
    l.key = HandleValue(hwnd);
    l.version = surface.version;
    l.pixels = surface.pixels;
    l.stride = surface.stride;
    l.width = surface.width;
    l.height = surface.height;
    l.x = origin.x;
    l.y = origin.y;
    l.clip_left = visible.left;
    l.clip_top = visible.top;
    l.clip_right = visible.right;
    l.clip_bottom = visible.bottom;
    return l;
}

// A sibling without WS_CLIPSIBLINGS draws over the siblings above it, as it
// does on Win32's one shared surface: where it overlaps a higher sibling
// that painted before it did, it shows again on top.
void AddUnclippedOverlaps(const std::vector<size_t>& siblings, std::vector<host::Layer>& out) {
    for (size_t i = 0; i < siblings.size(); ++i) {
        const host::Layer low = out[siblings[i]];
        const Window* w = Lookup(HandleFrom<HWND>(uintptr_t(low.key)));
        if (!w || (w->style & WS_CLIPSIBLINGS)) continue;
        for (size_t j = i + 1; j < siblings.size(); ++j) {
            const host::Layer& high = out[siblings[j]];
            if (high.version > low.version) continue;
            host::Layer over = low;
            over.clip_left = std::max(low.clip_left, high.clip_left);
            over.clip_top = std::max(low.clip_top, high.clip_top);
            over.clip_right = std::min(low.clip_right, high.clip_right);
            over.clip_bottom = std::min(low.clip_bottom, high.clip_bottom);
            if (over.clip_left < over.clip_right && over.clip_top < over.clip_bottom)
                out.push_back(over);
        }
    }
}

// The visible descendants of `parent`, whose client area lies at `origin`
// of the top-level client area and shows `visible` of it. Siblings come in
// z-order, so a higher one covers a lower one where they overlap.
void AddChildLayers(const Window& parent, POINT origin, const RECT& visible,
                    std::vector<host::Layer>& out) {
    std::vector<size_t> siblings; // only filled (allocated) when there are several
    for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it) {
        const Window* c = Lookup(*it);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        const POINT o{origin.x + c->client.left, origin.y + c->client.top};
        const RECT area{o.x, o.y, o.x + (c->client.right - c->client.left),
                        o.y + (c->client.bottom - c->client.top)};
        RECT shown;
        if (!IntersectRect(&shown, &area, &visible)) continue;
        if (gdi::SurfacePixels surface; gdi::WindowSurfacePixels(*it, surface)) {
            if (parent.children.size() > 1) siblings.push_back(out.size());
            out.push_back(LayerOf(*it, surface, o, shown));
            if (c->region) {
                // A shaped window shows only its region; an empty one nothing.
                static const int kNothing[4] = {};
                out.back().shape = c->region_rects.empty() ? kNothing : c->region_rects.data();
                out.back().shape_rects = c->region_rects.size() / 4;
            }
        }
        AddChildLayers(*c, o, shown, out);
    }
    AddUnclippedOverlaps(siblings, out);
}

// The client area in the native window, which shows the menu bar above it.
RECT ClientArea(const Window& w) {
    return RECT{0, w.menu_band, w.client.right - w.client.left,
                w.menu_band + w.client.bottom - w.client.top};
}

POINT ClientOrigin(const Window& w) {
    return POINT{0, w.menu_band};
}

void AddMenuBar(const Window& w, std::vector<host::Layer>& out) {
    if (host::Layer bar; MenuBarLayer(w, bar)) out.push_back(bar);
}

// Open drop-downs drawn into the owner's picture (headless), at their place
// on the screen relative to the native window.
void AddMenuPopups(const Window& top, std::vector<host::Layer>& out) {
    const std::vector<OpenPopup>* popups = PopupsShownIn(top.self);
    if (!popups) return;
    const host::WindowDesc native = NativeDescFor(top);
    const RECT all{0, 0, native.width, native.height};
    for (const OpenPopup& p : *popups) {
        const POINT at{p.screen.left - native.x, p.screen.top - native.y};
        if (gdi::SurfacePixels surface; p.window && gdi::WindowSurfacePixels(p.window, surface))
            out.push_back(LayerOf(p.window, surface, at, all));
    }
}

// Kept between frames, so that presenting allocates nothing once warm.
std::vector<host::Layer>& Scratch() {
    static std::vector<host::Layer> layers;
    return layers;
}

uint64_t Mix(uint64_t h, uint64_t v) {
    return (h ^ v) * 0x100000001B3ull;
}

// Changes whenever anything the window would show changed.
uint64_t Signature(const std::vector<host::Layer>& layers) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (const host::Layer& l : layers) {
        h = Mix(h, l.key);
        h = Mix(h, l.version);
        h = Mix(h, (uint64_t(uint32_t(l.x)) << 32) | uint32_t(l.y));
        h = Mix(h, (uint64_t(uint32_t(l.clip_left)) << 32) | uint32_t(l.clip_top));
        h = Mix(h, (uint64_t(uint32_t(l.clip_right)) << 32) | uint32_t(l.clip_bottom));
        h = Mix(h, l.shape != nullptr);
        for (size_t i = 0; i < l.shape_rects * 4; ++i)
            h = Mix(h, uint32_t(l.shape[i]));
    }
    return h;
}

} // namespace

void SyncWindowSurface(const Window& w) {
    gdi::ResizeWindowSurface(w.self, w.client.right - w.client.left,
                             w.client.bottom - w.client.top);
}

const std::vector<host::Layer>& ChildLayersForPresent(HWND window) {
    std::vector<host::Layer>& layers = Scratch();
    layers.clear();
    Window* w = Lookup(window);
    if (!w) return layers;
    // Invalid children paint before the frame goes out, so what they were
    // told to show is in this frame. A paint may change the list of
    // children; it is walked by index, not copied, so a frame allocates
    // nothing.
    for (size_t i = 0; i < w->children.size(); ++i) {
        PaintNow(w->children[i]);
        if (!(w = Lookup(window))) return layers;
    }
    AddMenuBar(*w, layers);
    AddChildLayers(*w, ClientOrigin(*w), ClientArea(*w), layers);
    AddMenuPopups(*w, layers);
    return layers;
}

void PresentSoftwareWindows() {
    static std::map<HWND, uint64_t> shown; // what each window last presented
    for (auto it = shown.begin(); it != shown.end();)
        it = Lookup(it->first) ? std::next(it) : shown.erase(it);
    for (HWND top : TopLevels()) {
        const Window* w = Lookup(top);
        if (!w || !w->native || !IsShown(*w) || host::UsesGL(w->native)) continue;
        std::vector<host::Layer>& layers = Scratch();
        layers.clear();
        const RECT area = ClientArea(*w);
        if (gdi::SurfacePixels surface; gdi::WindowSurfacePixels(top, surface))
            layers.push_back(LayerOf(top, surface, ClientOrigin(*w), area));
        AddMenuBar(*w, layers);
        AddChildLayers(*w, ClientOrigin(*w), area, layers);
        AddMenuPopups(*w, layers);
        const uint64_t signature = Signature(layers);
        auto found = shown.find(top);
        if (found != shown.end() && found->second == signature) continue;
        if (host::PresentSoftware(w->native, layers)) shown[top] = signature;
    }
}

} // namespace qv::user

// Brushes the program makes: solid and hollow ones (CreateSolidBrush,
// CreateBrushIndirect). Hatched and pattern brushes are refused.
#include <memory>

#include "gdi/objects.h"

using namespace qv;
using namespace qv::gdi;

extern "C" HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* plbrush) {
    if (!plbrush) return nullptr;
    if (plbrush->lbStyle != BS_SOLID && plbrush->lbStyle != BS_NULL) return nullptr;
    auto b = std::make_unique<Brush>();
    b->log = *plbrush;
    b->log.lbHatch = 0;
    if (b->log.lbStyle == BS_NULL) b->log.lbColor = 0;
    return HandleFrom<HBRUSH>(Brushes().Add(std::move(b)));
}

extern "C" HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    LOGBRUSH lb{BS_SOLID, color & 0x00FFFFFF, 0};
    return CreateBrushIndirect(&lb);
}

/* Declarations of the wgl group. Included through <windows.h>. */
#ifndef QUORVEL_WIN32_WGL_H
#define QUORVEL_WIN32_WGL_H

#include <win32/types.h>

/* Describes a pixel format. Each c*Bits field is a channel or buffer depth in bits, and each
   c*Shift field is that channel's bit position within a pixel. */
typedef struct tagPIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR, *PPIXELFORMATDESCRIPTOR, *LPPIXELFORMATDESCRIPTOR;

#ifndef QV_PROC_DEFINED
#define QV_PROC_DEFINED
/* A generic function pointer. Callers cast what wglGetProcAddress returns to the function's real
   signature before calling it. */
typedef INT_PTR(WINAPI* PROC)(void);
#endif

/* dwFlags */
#define PFD_DOUBLEBUFFER 0x00000001
/* These flags combine with |. The three DONTCARE bits tell ChoosePixelFormat to ignore that
   property when matching. */
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_GENERIC_FORMAT 0x00000040
#define PFD_NEED_PALETTE 0x00000080
#define PFD_NEED_SYSTEM_PALETTE 0x00000100
#define PFD_SWAP_EXCHANGE 0x00000200
#define PFD_SWAP_COPY 0x00000400
#define PFD_SWAP_LAYER_BUFFERS 0x00000800
#define PFD_GENERIC_ACCELERATED 0x00001000
#define PFD_SUPPORT_DIRECTDRAW 0x00002000
#define PFD_DIRECT3D_ACCELERATED 0x00004000
#define PFD_SUPPORT_COMPOSITION 0x00008000
#define PFD_DEPTH_DONTCARE 0x20000000
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000
#define PFD_STEREO_DONTCARE 0x80000000

/* iPixelType */
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1

/* iLayerType */
#define PFD_MAIN_PLANE 0
#define PFD_OVERLAY_PLANE 1
/* iLayerType is a BYTE, so storing -1 there gives 0xFF. */
#define PFD_UNDERLAY_PLANE (-1)

/* C linkage, so C and C++ callers share the same symbols. */
QV_EXTERN_C_BEGIN

int WINAPI ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* ppfd);
/* Fills at most nBytes of ppfd with the description of format iPixelFormat. */
int WINAPI DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes,
                               LPPIXELFORMATDESCRIPTOR ppfd);
BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* ppfd);
int WINAPI GetPixelFormat(HDC hdc);
BOOL WINAPI SwapBuffers(HDC hdc);

HGLRC WINAPI wglCreateContext(HDC hdc);
BOOL WINAPI wglDeleteContext(HGLRC hglrc);
/* Binds the context to the calling thread together with hdc. The DC needs its pixel format set
   before wglCreateContext. */
BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc);
HGLRC WINAPI wglGetCurrentContext(void);
HDC WINAPI wglGetCurrentDC(void);
PROC WINAPI wglGetProcAddress(LPCSTR lpszProc);

QV_EXTERN_C_END

#endif

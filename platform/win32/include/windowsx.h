/* <windowsx.h> of the portable Win32 subset: the message-cracking helpers
   that Win32 keeps apart from <windows.h>, so code that needs them includes
   this header on both platforms. */
#ifndef QUORVEL_WINDOWSX_H
#define QUORVEL_WINDOWSX_H

#include <windows.h>

/* Mouse positions are two signed 16-bit halves: negative left of or above
   the client area while the mouse is captured. */
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

#endif

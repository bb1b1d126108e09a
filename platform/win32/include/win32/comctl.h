/* Declarations of the comctl group: the common controls' start-up and the
   status window. Included through <commctrl.h>. */
#ifndef QUORVEL_WIN32_COMCTL_H
#define QUORVEL_WIN32_COMCTL_H

#include <win32/types.h>

/* ---- start-up ------------------------------------------------------------ */
#define ICC_LISTVIEW_CLASSES 0x00000001
/* Each ICC_ flag is one bit, ORed into INITCOMMONCONTROLSEX's dwICC to name the control classes to
   set up. */
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_HOTKEY_CLASS 0x00000040
#define ICC_ANIMATE_CLASS 0x00000080
/* ICC_WIN95_CLASSES is 0xFF, the OR of all eight single-bit flags above it, 0x01 through 0x80. */
#define ICC_WIN95_CLASSES 0x000000FF

/* By Win32 convention dwSize holds sizeof the structure and dwICC the OR of ICC_ flags. */
typedef struct tagINITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

/* ---- common control styles -------------------------------------------- */
#define CCS_TOP 0x00000001L
#define CCS_NOMOVEY 0x00000002L
/* CCS_BOTTOM is 0x3, CCS_TOP's and CCS_NOMOVEY's bits together, so style & CCS_BOTTOM is also
   non-zero for CCS_TOP alone; compare the low two bits to tell them apart. */
#define CCS_BOTTOM 0x00000003L
#define CCS_NORESIZE 0x00000004L
#define CCS_NOPARENTALIGN 0x00000008L

/* ---- the status window ------------------------------------------------- */
#define STATUSCLASSNAMEA "msctls_statusbar32"
#define SBARS_SIZEGRIP 0x0100
#define SBARS_TOOLTIPS 0x0800

#define SB_SETTEXTA (WM_USER + 1)
#define SB_GETTEXTA (WM_USER + 2)
#define SB_GETTEXTLENGTHA (WM_USER + 3)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_GETBORDERS (WM_USER + 7)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
#define SB_ISSIMPLE (WM_USER + 14)

/* In SB_SETTEXTA's wParam the low byte carries the part index (SB_SIMPLEID, 0xFF, for simple mode)
   and every SBT_ flag, 0x0100 to 0x1000, sits above that byte, so the two can be ORed without
   overlap. */
#define SB_SIMPLEID 0x00FF
#define SBT_OWNERDRAW 0x1000
#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200
#define SBT_RTLREADING 0x0400
#define SBT_NOTABPARSING 0x0800

QV_EXTERN_C_BEGIN

void WINAPI InitCommonControls(void);
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);
HWND WINAPI CreateStatusWindowA(LONG style, LPCSTR lpszText, HWND hwndParent, UINT wID);

QV_EXTERN_C_END

#endif

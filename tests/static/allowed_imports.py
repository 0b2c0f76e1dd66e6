"""The functions PcSecurityCheck.exe and its 64-bit twin may import, by DLL.

Every entry is exported under that name by the DLL on Windows 7 SP1, the oldest system the
product supports, so the loader never refuses the exe there. A function that only newer Windows
has must be looked up at run time instead and so never appears here. Adding an entry is a
decision: check it against Windows 7 SP1 first. Entries only one of the two builds imports are
marked; the C runtime's own needs (start-up, the unwinder, thread-local storage) are listed with
the DLL they come from.
"""

ALLOWED = {
    "kernel32.dll": {
        # The status check.
        "CloseHandle", "CompareStringA", "GetCurrentProcess", "GetModuleHandleA", "GetProcAddress",
        # shell32 loaded from the system folder at the first click on a link, or pinned where
        # it was loaded already from there (its path compared without regard to case).
        "CompareStringOrdinal", "FreeLibrary", "GetModuleHandleExW", "GetSystemDirectoryW",
        "LoadLibraryExW",
        # The window layer.
        "GetModuleFileNameW", "GetModuleHandleW", "MultiByteToWideChar",
        # The text Ctrl+C puts on the clipboard.
        "GlobalAlloc", "GlobalFree", "GlobalLock", "GlobalUnlock",
        # C and C++ runtime: start-up, critical sections, thread-local storage, exceptions.
        "DeleteCriticalSection", "EnterCriticalSection", "GetCurrentThreadId", "GetLastError",
        "GetStartupInfoA", "InitializeCriticalSection", "LeaveCriticalSection", "LoadLibraryW",
        "ReleaseSemaphore", "SetLastError", "SetUnhandledExceptionFilter", "Sleep", "TlsAlloc",
        "TlsGetValue", "TlsSetValue", "VirtualProtect", "VirtualQuery", "WaitForSingleObject",
        # 32-bit product only: its -win32 threading runtime, and the WOW64 system folder, where
        # a system DLL of a 32-bit process may be named from.
        "CreateSemaphoreW", "GetSystemWow64DirectoryW", "LoadLibraryA", "TlsFree",
        # 64-bit twin only: the POSIX thread emulation of its -posix runtime, and SEH unwinding.
        "AddVectoredExceptionHandler", "CreateEventA", "CreateSemaphoreA", "DuplicateHandle",
        "GetCurrentProcessId", "GetCurrentThread", "GetHandleInformation",
        "GetProcessAffinityMask", "GetSystemTimeAsFileTime", "GetThreadContext",
        "GetThreadPriority", "GetTickCount64", "IsDebuggerPresent", "OpenProcess",
        "OutputDebugStringA", "RaiseException", "RemoveVectoredExceptionHandler", "ResetEvent",
        "ResumeThread", "RtlCaptureContext", "RtlLookupFunctionEntry", "RtlUnwindEx",
        "RtlVirtualUnwind", "SetEvent", "SetProcessAffinityMask", "SetThreadContext",
        "SetThreadPriority", "SuspendThread", "TryEnterCriticalSection",
        "WaitForMultipleObjects", "__C_specific_handler",
    },
    "user32.dll": {
        "AdjustWindowRectEx", "BeginPaint", "CharLowerBuffW", "CreateIconIndirect",
        "CreateWindowExW", "DefWindowProcW", "DeleteMenu", "DestroyIcon", "DestroyWindow",
        "DispatchMessageW", "EndPaint", "FillRect", "GetClassInfoExW", "GetClientRect",
        "GetCursorPos", "GetDC", "GetFocus", "GetKeyState", "GetMessageW",
        "GetSystemMenu", "GetSystemMetrics", "InvalidateRect", "IsChild", "IsWindowEnabled",
        "IsWindowVisible", "LoadCursorW", "MessageBoxW", "PostQuitMessage", "PtInRect",
        "RegisterClassExW", "ReleaseDC", "ScreenToClient", "SendMessageW", "SetActiveWindow",
        "SetCursor", "SetFocus", "ShowWindow", "TrackMouseEvent", "TranslateMessage",
        "UpdateWindow",
        # For the application icon, resource 1.
        "LoadIconW", "LoadImageW",
        # The system's button procedure under the group box, which the window layer subclasses.
        "CallWindowProcW",
        # The density of the monitor the window opens on, and the new place after a change.
        "MonitorFromPoint", "SetWindowPos",
        # Ctrl+C: the caption and the clipboard.
        "CloseClipboard", "EmptyClipboard", "GetWindowTextLengthW", "GetWindowTextW",
        "OpenClipboard", "SetClipboardData",
        # Screen readers: a new status text announced, the parts' places on the screen, whether
        # the window is hidden or minimised, Jump posted to the window.
        "ClientToScreen", "GetAncestor", "IsIconic", "NotifyWinEvent", "PostMessageW",
        # High contrast: whether it is on, and the scheme's colours; everything painted anew
        # when they change.
        "GetSysColor", "RedrawWindow", "SystemParametersInfoW",
        # The keyboard's focus on a link: the system's focus rectangle around it, and a wrapped
        # link's place as the union of its boxes.
        "DrawFocusRect", "UnionRect",
        # The user back in the program while the error box is up: the popup the system names
        # for the application's window, else the box looked up among the thread's windows.
        "EnumThreadWindows", "GetLastActivePopup", "GetWindow",
        # A density change while minimised: the place the window is restored to.
        "GetWindowPlacement", "SetWindowPlacement",
        # The status checked again every 2 seconds while the window is open.
        "KillTimer", "SetTimer",
        # 32-bit product only.
        "GetWindowLongW", "SetWindowLongW",
        # 64-bit twin only.
        "GetWindowLongPtrW", "SetWindowLongPtrW",
    },
    "gdi32.dll": {
        "CreateBitmap", "CreateDIBSection", "CreateFontIndirectW", "DeleteObject", "Ellipse",
        "GetDeviceCaps", "GetStockObject", "GetTextExtentPoint32W", "GetTextMetricsW",
        "IntersectClipRect", "OffsetViewportOrgEx", "RectVisible", "RestoreDC", "SaveDC",
        "SelectObject", "SetBkMode", "SetTextColor", "SetViewportOrgEx", "TextOutW",
        # The label's bullets in the text's colour, whichever that is.
        "SetDCBrushColor", "SetDCPenColor",
        # The colours the focus rectangle's dots are drawn between.
        "SetBkColor",
    },
    # Exported by name both by Windows 7's own comctl32 5.82 and by Common Controls 6, which
    # the manifest asks for.
    "comctl32.dll": {
        "DefSubclassProc", "RemoveWindowSubclass", "SetWindowSubclass",
    },
    "uxtheme.dll": set(),
    # Windows' own C runtime, which MinGW-w64 programs link against.
    "msvcrt.dll": {
        "__getmainargs", "__initenv", "__set_app_type", "__setusermatherr", "_amsg_exit",
        "_cexit", "_close", "_errno", "_initterm", "_onexit", "_read", "abort", "calloc", "exit",
        "fprintf", "free", "fwrite", "malloc", "memchr", "memcmp", "memcpy", "memmove", "memset",
        "realloc", "signal", "strcmp", "strlen", "strncmp", "vfprintf", "wcslen",
        # 32-bit product only.
        "__p__acmdln", "__p__commode", "__p__fmode", "_iob",
        # 64-bit twin only.
        "__iob_func", "_acmdln", "_beginthreadex", "_commode", "_endthreadex", "_fmode",
        "_setjmp", "_strdup", "_ultoa", "longjmp", "printf",
    },
}

# Looked up by name at run time, so never imported: older Windows may lack the kernel32 ones,
# shell32 is loaded only when a link is first clicked, Active Accessibility with the COM it
# needs only when a screen reader first asks for the window, not at every start, and wtsapi32
# (the session's changes) from the system folder alone when the window is made, the program
# working as before where it cannot be had.
FORBIDDEN = {
    "kernel32.dll": {"CreateToolhelp32Snapshot", "Process32First", "Process32Next",
                     "IsWow64Process"},
    "shell32.dll": {"ShellExecuteA"},
    "oleacc.dll": {"CreateStdAccessibleObject", "LresultFromObject"},
    "ole32.dll": {"CoInitializeEx", "CoUninitialize", "CoDisconnectObject"},
    "oleaut32.dll": {"SysAllocString"},
    "wtsapi32.dll": {"WTSRegisterSessionNotification", "WTSUnRegisterSessionNotification"},
}

# What the product's behaviour needs: if one goes missing, the code that uses it has gone too.
REQUIRED = {
    "kernel32.dll": {"CloseHandle", "CompareStringA", "GetModuleHandleA", "GetProcAddress",
                     "GetCurrentProcess"},
}

# What the product's behaviour needs from DLLs it loads itself: each DLL's file name (as UTF-16,
# the form LoadLibraryExW takes) and the function names (as the ASCII GetProcAddress takes) must
# be in the file, or the code that opens the links, answers screen readers, or stops the checks
# in a locked or disconnected session, has gone.
REQUIRED_LOOKED_UP = {
    "shell32.dll": {"ShellExecuteA"},
    "oleacc.dll": {"CreateStdAccessibleObject", "LresultFromObject"},
    "ole32.dll": {"CoInitializeEx", "CoUninitialize", "CoDisconnectObject"},
    "oleaut32.dll": {"SysAllocString"},
    "wtsapi32.dll": {"WTSRegisterSessionNotification", "WTSUnRegisterSessionNotification"},
}

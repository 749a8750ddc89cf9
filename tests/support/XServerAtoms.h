#pragma once

// A bare X server (Xvfb without a window manager) lacks the window-manager atoms that JUCE only looks
// up and never creates (WM_PROTOCOLS, ...). JUCE then sets window properties with atom 0 and Xlib ends
// the process on the error. Interning them first, as any window manager would, lets tests open windows.
// Call it before JUCE opens its display; it does nothing without libX11 or a display. The connection
// stays open: an X server that loses its last client resets and forgets its atoms.
#include <dlfcn.h>
#include <initializer_list>

namespace qvtest
{
// The kept connection, held where a leak checker sees it still reachable at exit.
inline void* keptDisplay = nullptr;

inline void internWindowManagerAtoms()
{
    // One connection for the process, however many test files ask (a second would replace the first).
    if (keptDisplay != nullptr)
        return;

    auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

    if (x11 == nullptr)
        return;

    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);

    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));

    if (openDisplay != nullptr && internAtom != nullptr)
    {
        if (auto* display = openDisplay (nullptr))
        {
            keptDisplay = display;

            for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                      "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                      "_NET_WM_STATE_HIDDEN" })
                internAtom (display, name, 0);
        }
    }
}
} // namespace qvtest

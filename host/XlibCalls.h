#pragma once

#include <juce_graphics/juce_graphics.h>

// The few Xlib calls the host tool makes of the X server itself (reading a window's pixels, moving the
// pointer, pressing buttons and keys), loaded at run time as the framework loads Xlib, so that the tool
// links no X library.
#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>
 #include <dlfcn.h>

namespace qvhost
{
struct Xlib
{
    Xlib()
    {
        library = dlopen ("libX11.so.6", RTLD_LAZY);

        if (library == nullptr)
            return;

        openDisplay = (decltype (openDisplay)) dlsym (library, "XOpenDisplay");
        closeDisplay = (decltype (closeDisplay)) dlsym (library, "XCloseDisplay");
        getImage = (decltype (getImage)) dlsym (library, "XGetImage");
        getWindowAttributes = (decltype (getWindowAttributes)) dlsym (library, "XGetWindowAttributes");
        translateCoordinates = (decltype (translateCoordinates)) dlsym (library, "XTranslateCoordinates");
        warpPointer = (decltype (warpPointer)) dlsym (library, "XWarpPointer");
        sync = (decltype (sync)) dlsym (library, "XSync");
        setErrorHandler = (decltype (setErrorHandler)) dlsym (library, "XSetErrorHandler");
        stringToKeysym = (decltype (stringToKeysym)) dlsym (library, "XStringToKeysym");
        keysymToKeycode = (decltype (keysymToKeycode)) dlsym (library, "XKeysymToKeycode");
        queryTree = (decltype (queryTree)) dlsym (library, "XQueryTree");
        free = (decltype (free)) dlsym (library, "XFree");
        mapWindow = (decltype (mapWindow)) dlsym (library, "XMapWindow");
        unmapWindow = (decltype (unmapWindow)) dlsym (library, "XUnmapWindow");

        testLibrary = dlopen ("libXtst.so.6", RTLD_LAZY);

        if (testLibrary != nullptr)
        {
            fakeButtonEvent = (decltype (fakeButtonEvent)) dlsym (testLibrary, "XTestFakeButtonEvent");
            fakeMotionEvent = (decltype (fakeMotionEvent)) dlsym (testLibrary, "XTestFakeMotionEvent");
            fakeKeyEvent = (decltype (fakeKeyEvent)) dlsym (testLibrary, "XTestFakeKeyEvent");
        }
    }

    ~Xlib()
    {
        if (testLibrary != nullptr)
            dlclose (testLibrary);

        if (library != nullptr)
            dlclose (library);
    }

    bool loaded() const
    {
        return openDisplay != nullptr && closeDisplay != nullptr && getImage != nullptr && getWindowAttributes != nullptr
            && translateCoordinates != nullptr && warpPointer != nullptr && sync != nullptr && setErrorHandler != nullptr;
    }

    void* library = nullptr;
    Display* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (Display*) = nullptr;
    XImage* (*getImage) (Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long, int) = nullptr;
    Status (*getWindowAttributes) (Display*, Window, XWindowAttributes*) = nullptr;
    Bool (*translateCoordinates) (Display*, Window, Window, int, int, int*, int*, Window*) = nullptr;
    int (*warpPointer) (Display*, Window, Window, int, int, unsigned int, unsigned int, int, int) = nullptr;
    int (*sync) (Display*, Bool) = nullptr;
    XErrorHandler (*setErrorHandler) (XErrorHandler) = nullptr;
    KeySym (*stringToKeysym) (const char*) = nullptr;
    KeyCode (*keysymToKeycode) (Display*, KeySym) = nullptr;
    Status (*queryTree) (Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
    int (*free) (void*) = nullptr;
    int (*mapWindow) (Display*, Window) = nullptr;
    int (*unmapWindow) (Display*, Window) = nullptr;

    // The XTEST extension's client library, for button presses, pointer moves and keys as the X
    // server's own: the server delivers them as it delivers a user's.
    void* testLibrary = nullptr;
    int (*fakeButtonEvent) (Display*, unsigned int, Bool, unsigned long) = nullptr;
    int (*fakeMotionEvent) (Display*, int, int, int, unsigned long) = nullptr;
    int (*fakeKeyEvent) (Display*, unsigned int, Bool, unsigned long) = nullptr;

    bool hasInput() const
    {
        return loaded() && fakeButtonEvent != nullptr && fakeMotionEvent != nullptr && fakeKeyEvent != nullptr
            && stringToKeysym != nullptr && keysymToKeycode != nullptr;
    }

    JUCE_DECLARE_NON_COPYABLE (Xlib)
};

// An X error counted and otherwise ignored: a window that goes or is not yet mapped is no fault here.
inline int& xErrorCount()
{
    static int count = 0;
    return count;
}

inline int countXError (Display*, XErrorEvent*)
{
    ++xErrorCount();
    return 0;
}

// One pixel of an image read from the server, whatever its visual's channel masks.
inline juce::Colour pixelColour (unsigned long pixel, const XImage& image)
{
    auto channel = [pixel] (unsigned long mask)
    {
        if (mask == 0)
            return (juce::uint8) 0;

        int shift = 0;

        while (((mask >> shift) & 1) == 0)
            ++shift;

        const auto max = mask >> shift;
        return (juce::uint8) (((pixel & mask) >> shift) * 255 / max);
    };

    return juce::Colour (channel (image.red_mask), channel (image.green_mask), channel (image.blue_mask));
}
} // namespace qvhost
#endif

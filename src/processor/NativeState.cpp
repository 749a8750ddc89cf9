// The only file that sees the framework's X11 declarations: their macros must reach no other code.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_WINDOWS
 #ifndef WIN32_LEAN_AND_MEAN
  #define WIN32_LEAN_AND_MEAN
 #endif
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#endif

#include "NativeState.h"

namespace qv
{
// True only when the component shows and its native window is really on the screen. With no peer
// it is false. The press handling ends any press whose window this calls off screen, so a hidden
// host window never keeps a drag alive.
bool isWindowOnScreen (const juce::Component& component)
{
    auto* peer = component.getPeer();

    if (peer == nullptr || ! component.isShowing())
        return false;

   #if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    // With no X display the system cannot be asked, so the window counts as on screen.
    if (display == nullptr)
        return true;

    // Viewable: mapped, and every ancestor mapped too; a window manager unmaps a minimised window.
    XWindowAttributes attributes {};
    // Every X call here is made under the window system's lock.
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return juce::X11Symbols::getInstance()->xGetWindowAttributes (display, (::Window) peer->getNativeHandle(), &attributes) != 0
           && attributes.map_state == IsViewable;
   #elif JUCE_WINDOWS
    // Visible with every parent, and the top-level window not minimised.
    const auto window = (HWND) peer->getNativeHandle();
    // Minimised is read from the top-level ancestor, as the plug-in's window may sit inside the
    // host's.
    return IsWindowVisible (window) != FALSE && IsIconic (GetAncestor (window, GA_ROOT)) == FALSE;
   #else
    // Other platforms are not asked: every showing window with a peer counts as on screen.
    return true;
   #endif
}

// The mouse buttons the system holds down now, as the framework's button flags. A press the
// framework believes held ends when this shares none of its buttons.
int mouseButtonsDownNow()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display != nullptr)
    {
        auto& x = *juce::X11Symbols::getInstance();
        ::Window root = 0, child = 0;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned int mask = 0;
        const juce::XWindowSystemUtilities::ScopedXLock lock;

        // A query that fails reports no buttons down.
        if (x.xQueryPointer (display, x.xRootWindow (display, x.xDefaultScreen (display)), &root, &child, &rootX, &rootY,
                             &windowX, &windowY, &mask) == False)
            return 0;

        // Buttons 1 to 3 become left, middle and right; any other button is not reported.
        return ((mask & Button1Mask) != 0 ? juce::ModifierKeys::leftButtonModifier : 0)
             | ((mask & Button2Mask) != 0 ? juce::ModifierKeys::middleButtonModifier : 0)
             | ((mask & Button3Mask) != 0 ? juce::ModifierKeys::rightButtonModifier : 0);
    }
   #endif

    return juce::ModifierKeys::getCurrentModifiersRealtime().withOnlyMouseButtons().getRawFlags();
}
} // namespace qv

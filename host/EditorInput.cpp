/*
 * Drives the plug-in's open editor as a hand would on X11, and turns the command line's scripted
 * actions into calls on that hand. EditorHand opens its own X connection and sends every pointer,
 * button and key event through XTEST, then runs the host's message loop so the editor answers
 * before the next event. A process-wide error handler counts X errors only for the hands'
 * connections, and each call compares that count before and after to tell success from refusal.
 * parseEditorActions reads EditorAction values from the arguments in order, and
 * performEditorAction maps each one onto a single hand call.
 */
#include "EditorInput.h"
#include "XlibCalls.h"

#include <algorithm>

namespace qvhost
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
// Xlib has one error handler for the whole process, whose other connections (the host's, a VST2
// plug-in's) meet errors of their own: only those of the hands' connections count (a test may hold a hand
// on each of two editors), the others go on to the handler that was there before.
std::vector<Display*> handDisplays;
// X errors seen on any hand's connection since the process began; callers only compare it before
// and after their own requests, and the read-only queries put it back afterwards.
int handErrors = 0;
// The handler found when the first hand installed countHandError, restored once the last hand is
// gone.
XErrorHandler handlerBeforeHand = nullptr;

// Returning 0 swallows the error so Xlib does not take its default action; errors on other
// connections are passed on unchanged, or dropped when no handler was set before.
int countHandError (Display* display, XErrorEvent* event)
{
    if (std::find (handDisplays.begin(), handDisplays.end(), display) != handDisplays.end())
    {
        ++handErrors;
        return 0;
    }

    return handlerBeforeHand != nullptr ? handlerBeforeHand (display, event) : 0;
}
} // namespace

// Exists only after the constructor has checked everything, so a hand either has a working
// connection or none at all.
struct EditorHand::Connection
{
    Xlib x;
    Display* display = nullptr;
    Window window = 0;

    // A connection whose display never opened was never registered, so there is nothing to undo.
    ~Connection()
    {
        if (display == nullptr)
            return;

        // Syncing first makes the server report any error still pending while this display is
        // still listed, so it is counted and not passed to the handler from before.
        x.sync (display, False);
        handDisplays.erase (std::remove (handDisplays.begin(), handDisplays.end(), display), handDisplays.end());

        // The last hand puts back the handler from before, unless another has taken over meanwhile.
        if (handDisplays.empty())
            if (const auto current = x.setErrorHandler (handlerBeforeHand); current != countHandError)
                x.setErrorHandler (current);

        // The display closes last, after it has left the list, so the handler never sees a display
        // that is already closed.
        x.closeDisplay (display);
    }

    // The window's point on the screen, read each time: a host may move its window.
    juce::Point<int> toScreen (juce::Point<int> at) const
    {
        // If the window cannot be read, left and top stay 0 and the point goes out in window
        // coordinates unchanged.
        XWindowAttributes attributes {};
        int left = 0, top = 0;
        Window child = 0;

        if (x.getWindowAttributes (display, window, &attributes) != 0)
            x.translateCoordinates (display, window, attributes.root, 0, 0, &left, &top, &child);

        return at + juce::Point<int> (left, top);
    }
};
#else
// Without X11 there is nothing to hold, and the constructor leaves connection empty.
struct EditorHand::Connection {};
#endif

EditorHand::EditorHand (HostedPlugin& p) : plugin (p)
{
   #if JUCE_LINUX || JUCE_BSD
    // Built in a local pointer and moved into connection only at the end, so every early return
    // leaves isReady false with error saying why.
    auto c = std::make_unique<Connection>();

    if (! c->x.hasInput())
    {
        error = "cannot load libX11 and libXtst (XTEST)";
        return;
    }

    auto* editorWindow = plugin.getEditorWindow();

    if (editorWindow == nullptr)
    {
        error = "the plug-in has no editor open";
        return;
    }

    // A connection of the hand's own, separate from the host's and the plug-in's, so its errors
    // can be told apart by display.
    c->display = c->x.openDisplay (nullptr);

    if (c->display == nullptr)
    {
        error = "cannot open the X display";
        return;
    }

    // Only the first live hand installs the counting handler; later hands just join the list.
    if (handDisplays.empty())
        handlerBeforeHand = c->x.setErrorHandler (countHandError);

    handDisplays.push_back (c->display);

    // The editor's window handle is its X window id.
    c->window = (Window) (juce::pointer_sized_uint) editorWindow->getWindowHandle();
    connection = std::move (c);
   #else
    error = "a hand on the editor needs X11";
   #endif
}

// Buttons 1 to 3 are released whether or not they are down, since the hand does not track which
// ones are.
EditorHand::~EditorHand()
{
    // Nothing stays pressed when a step fails half way.
    if (isReady())
        for (int button = 1; button <= 3; ++button)
            press (button, false);
}

bool EditorHand::isReady() const noexcept
{
    return connection != nullptr;
}

bool EditorHand::fail (const juce::String& why)
{
    error = why;
    return false;
}

void EditorHand::settle (int milliseconds)
{
    // At least one millisecond, so a zero still lets the loop run once.
    plugin.pumpMessages (juce::jmax (1, milliseconds));
}

void EditorHand::wait (int milliseconds)
{
    settle (milliseconds);
}

// Callers check isReady first, because this uses connection directly.
bool EditorHand::move (juce::Point<int> at)
{
   #if JUCE_LINUX || JUCE_BSD
    const auto errorsBefore = handErrors;
    const auto onScreen = connection->toScreen (at);
    // XTEST's screen -1 means the screen the pointer is on now; the point is converted from editor
    // to screen pixels first, because the server moves the pointer in screen coordinates.
    connection->x.fakeMotionEvent (connection->display, -1, onScreen.x, onScreen.y, CurrentTime);
    connection->x.sync (connection->display, False);
    settle (settleMilliseconds);
    // True when no error arrived during the sync; otherwise the error is recorded and false
    // returned.
    return handErrors == errorsBefore || fail ("the X server refused a pointer move");
   #else
    juce::ignoreUnused (at);
    return false;
   #endif
}

// No isReady check here: every caller makes it first, and the destructor too.
bool EditorHand::press (int button, bool down)
{
   #if JUCE_LINUX || JUCE_BSD
    const auto errorsBefore = handErrors;
    connection->x.fakeButtonEvent (connection->display, (unsigned int) button, down ? True : False, CurrentTime);
    connection->x.sync (connection->display, False);
    settle (settleMilliseconds);
    return handErrors == errorsBefore || fail ("the X server refused a button event");
   #else
    juce::ignoreUnused (button, down);
    return false;
   #endif
}

bool EditorHand::moveTo (juce::Point<int> at)
{
    return isReady() && move (at);
}

bool EditorHand::click (juce::Point<int> at, int button)
{
    if (! isReady())
        return false;

    // The framework takes two presses within its double-click time and a few pixels of each other as a
    // double-click; a press farther away starts a click of its own at once.
    const auto doubleClickMs = (juce::uint32) juce::MouseEvent::getDoubleClickTimeout() + 50;
    // lastPressAt starts at -1000,-1000, so the first click is never near a previous one.
    const auto nearLastPress = std::abs (at.x - lastPressAt.x) < doubleClickPixels
                            && std::abs (at.y - lastPressAt.y) < doubleClickPixels;

    // Example: with a double-click timeout of 400 ms, a click within 10 pixels of the last press
    // waits until 450 ms have passed since the last click ended.
    while (nearLastPress && juce::Time::getMillisecondCounter() - lastClickTime < doubleClickMs)
        settle (20);

    const auto ok = move (at) && press (button, true) && press (button, false);
    // Recorded even when the click failed, so a retry at the same point still waits.
    lastClickTime = juce::Time::getMillisecondCounter();
    lastPressAt = at;
    return ok;
}

// The second press lands at once at the same point, inside the double-click window, with no move
// in between.
bool EditorHand::doubleClick (juce::Point<int> at)
{
    if (! isReady() || ! click (at))
        return false;

    const auto ok = press (1, true) && press (1, false);
    // A following click near this point then waits out the timeout, so it does not become a triple
    // click.
    lastClickTime = juce::Time::getMillisecondCounter();
    return ok;
}

bool EditorHand::drag (juce::Point<int> from, juce::Point<int> delta)
{
    if (! pressAt (from))
        return false;

    // A few pixels a step, as a hand moves, so that every framework drag mode sees a path.
    constexpr int pixelsPerStep = 4;
    // Example: a delta of 10,-30 gives 30 / 4 = 7 steps, each point truncated toward zero, and the
    // last one is exactly from + delta.
    const auto steps = juce::jmax (1, juce::jmax (std::abs (delta.x), std::abs (delta.y)) / pixelsPerStep);

    for (int i = 1; i <= steps; ++i)
        if (! move (from + juce::Point<int> (delta.x * i / steps, delta.y * i / steps)))
            return release() && false;

    return release();
}

bool EditorHand::windowShows()
{
   #if JUCE_LINUX || JUCE_BSD
    if (! isReady())
        return false;

    const auto errorsBefore = handErrors;
    XWindowAttributes attributes {};
    // IsViewable needs the window and every ancestor to be mapped, so a host's unmapped parent
    // also counts as not shown.
    const auto shows = connection->x.getWindowAttributes (connection->display, connection->window, &attributes) != 0
                    && attributes.map_state == IsViewable;
    connection->x.sync (connection->display, False);
    // Errors from a window that has gone meanwhile are not counted as the hand's.
    handErrors = errorsBefore;
    return shows;
   #else
    return false;
   #endif
}

bool EditorHand::setWindowMapped (bool mapped)
{
   #if JUCE_LINUX || JUCE_BSD
    // mapWindow and unmapWindow are checked on their own because this Xlib wrapper may lack them
    // even when the input calls loaded.
    if (! isReady() || connection->x.mapWindow == nullptr || connection->x.unmapWindow == nullptr)
        return fail ("cannot map or unmap windows");

    const auto errorsBefore = handErrors;
    (mapped ? connection->x.mapWindow : connection->x.unmapWindow) (connection->display, connection->window);
    connection->x.sync (connection->display, False);
    settle (settleMilliseconds);
    return handErrors == errorsBefore || fail ("the X server refused to map or unmap the window");
   #else
    juce::ignoreUnused (mapped);
    return false;
   #endif
}

std::vector<juce::Rectangle<int>> EditorHand::popUpWindows()
{
    std::vector<juce::Rectangle<int>> found;

   #if JUCE_LINUX || JUCE_BSD
    if (! isReady() || connection->x.queryTree == nullptr || connection->x.free == nullptr)
        return found;

    auto& x = connection->x;
    auto* display = connection->display;
    const auto errorsBefore = handErrors;
    Window root = 0, parent = 0, editorChild = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;
    XWindowAttributes editorAttributes {};
    // Stay 0 when the editor window cannot be read, so the rectangles come out in screen
    // coordinates.
    int editorX = 0, editorY = 0;

    // A window gone meanwhile is no error of the hand's: what it reads of it is left out.
    if (x.getWindowAttributes (display, connection->window, &editorAttributes) != 0)
        x.translateCoordinates (display, connection->window, editorAttributes.root, 0, 0, &editorX, &editorY, &editorChild);

    // Only the root's direct children are looked at, because menus and call-outs are top-level
    // windows; their x and y are already screen positions.
    if (x.queryTree (display, DefaultRootWindow (display), &root, &parent, &children, &numChildren) != 0)
    {
        for (unsigned int i = 0; i < numChildren; ++i)
        {
            XWindowAttributes attributes {};

            // Override-redirect windows bypass the window manager, which is how pop-ups tell
            // themselves apart from ordinary top-level windows.
            if (x.getWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable
                && attributes.override_redirect)
                found.push_back ({ attributes.x - editorX, attributes.y - editorY, attributes.width, attributes.height });
        }

        // The child list is allocated by Xlib and has to be freed through it.
        if (children != nullptr)
            x.free (children);
    }

    x.sync (display, False);
    handErrors = errorsBefore;
   #endif

    return found;
}

// lastClickTime is not touched here; release sets it, so a click after a drag ends waits as it
// would after a click.
bool EditorHand::pressAt (juce::Point<int> at)
{
    if (! isReady() || ! move (at) || ! press (1, true))
        return false;

    lastPressAt = at;
    return true;
}

bool EditorHand::release()
{
    if (! isReady())
        return false;

    const auto ok = press (1, false);
    lastClickTime = juce::Time::getMillisecondCounter();
    return ok;
}

// With 0 notches the pointer moves, no wheel event is sent, and the call succeeds.
bool EditorHand::wheel (juce::Point<int> at, int notches)
{
    if (! isReady() || ! move (at))
        return false;

    // X buttons 4 and 5 are the wheel's notches up and down. The framework drops a wheel event that
    // carries the time of the one before it, so each notch comes in a millisecond of its own.
    const auto button = notches > 0 ? 4 : 5;

    for (int i = 0; i < std::abs (notches); ++i)
    {
        if (! press (button, true) || ! press (button, false))
            return false;

        // Extra rest between notches, so each one carries a different timestamp from the one
        // before.
        settle (5);
    }

    return true;
}

bool EditorHand::key (const juce::String& keys)
{
    if (! isReady())
        return false;

   #if JUCE_LINUX || JUCE_BSD
    // Example: "ctrl+shift+z" gives ctrl, shift and z; empty tokens are dropped, so "ctrl++z"
    // reads as "ctrl+z".
    auto names = juce::StringArray::fromTokens (keys, "+", {});
    names.removeEmptyStrings();

    if (names.isEmpty())
        return fail ("no key named in \"" + keys + "\"");

    const std::map<juce::String, juce::String> modifiers { { "ctrl", "Control_L" }, { "shift", "Shift_L" },
                                                           { "alt", "Alt_L" }, { "meta", "Super_L" } };
    std::vector<unsigned int> codes;

    for (int i = 0; i < names.size(); ++i)
    {
        auto name = names[i];

        // Every name but the last must be a modifier, and its X name replaces it; the last one
        // passes to X unchanged, as a keysym name.
        if (i < names.size() - 1)
        {
            const auto found = modifiers.find (name.toLowerCase());

            if (found == modifiers.end())
                return fail ("unknown modifier \"" + name + "\" in \"" + keys + "\"");

            name = found->second;
        }

        const auto keysym = connection->x.stringToKeysym (name.toRawUTF8());
        const auto code = keysym != NoSymbol ? connection->x.keysymToKeycode (connection->display, keysym) : 0;

        // Keycode 0 means the server's keyboard map has no key for that keysym.
        if (code == 0)
            return fail ("no key \"" + name + "\" on this X server");

        codes.push_back (code);
    }

    // Every name is resolved before any event is sent, so a bad name never leaves a modifier held
    // down.
    const auto errorsBefore = handErrors;

    for (auto code : codes)
    {
        connection->x.fakeKeyEvent (connection->display, code, True, CurrentTime);
        connection->x.sync (connection->display, False);
        settle (settleMilliseconds);
    }

    // Keys go up in the reverse of the order they went down, so the modifiers stay held until
    // after the main key has been released.
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
    {
        connection->x.fakeKeyEvent (connection->display, *code, False, CurrentTime);
        connection->x.sync (connection->display, False);
        settle (settleMilliseconds);
    }

    // Errors are checked only once every key is up, so a refusal part way through still releases
    // every key pressed before it.
    return handErrors == errorsBefore || fail ("the X server refused a key event");
   #else
    return false;
   #endif
}

juce::String EditorAction::describe() const
{
    // Each kind adds only the fields it uses to the point.
    const auto point = juce::String (at.x) + "," + juce::String (at.y);

    switch (kind)
    {
        case Kind::click:       return "click " + point;
        case Kind::rightClick:  return "right-click " + point;
        case Kind::doubleClick: return "double-click " + point;
        case Kind::drag:        return "drag " + point + " by " + juce::String (delta.x) + "," + juce::String (delta.y);
        case Kind::wheel:       return "wheel " + point + " " + juce::String (amount);
        case Kind::key:         return "key " + keys;
        case Kind::pause:       return "pause " + juce::String (amount) + " ms";
    }

    // Reached only if kind holds a value outside the enumeration.
    return {};
}

bool parseEditorActions (const juce::StringArray& args, std::vector<EditorAction>& actions, juce::String& error)
{
    // Whole numbers separated by commas, exactly `count` of them.
    auto numbers = [] (const juce::String& text, int count, std::vector<int>& out)
    {
        // Example: "10,-20" passes with a count of 2; "10,+20", "10,", "1.5,2" and " , 3" all
        // fail.
        auto parts = juce::StringArray::fromTokens (text, ",", {});
        out.clear();

        if (parts.size() != count)
            return false;

        for (auto& part : parts)
        {
            const auto trimmed = part.trim();
            // At most one leading minus is allowed; the rest must be plain digits.
            const auto digits = trimmed.startsWithChar ('-') ? trimmed.substring (1) : trimmed;

            if (digits.isEmpty() || ! digits.containsOnly ("0123456789"))
                return false;

            out.push_back (trimmed.getIntValue());
        }

        return true;
    };

    // The number of values each option takes; for --key the count is unused, since its text is
    // kept whole.
    static const std::map<juce::String, std::pair<EditorAction::Kind, int>> options {
        { "--click", { EditorAction::Kind::click, 2 } },
        { "--drag", { EditorAction::Kind::drag, 4 } },
        { "--wheel", { EditorAction::Kind::wheel, 3 } },
        { "--key", { EditorAction::Kind::key, 0 } },
        { "--pause", { EditorAction::Kind::pause, 1 } } };

    for (int i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--right" || args[i] == "--double")
        {
            // Only the argument right after a "--click X,Y" qualifies; a repeated --right or
            // --double fails because the last action is no longer a plain click.
            if (actions.empty() || actions.back().kind != EditorAction::Kind::click || i < 2 || args[i - 2] != "--click")
            {
                error = args[i] + " follows a --click X,Y";
                return false;
            }

            actions.back().kind = args[i] == "--right" ? EditorAction::Kind::rightClick : EditorAction::Kind::doubleClick;
            continue;
        }

        const auto option = options.find (args[i]);

        // Arguments that name no action belong to the command's other options and are skipped.
        if (option == options.end())
            continue;

        if (i + 1 >= args.size())
        {
            error = args[i] + " needs a value";
            return false;
        }

        // The value is consumed even if it starts with "--", so an option right after an action
        // flag is read as its value.
        const auto text = args[++i];
        EditorAction action;
        action.kind = option->second.first;
        std::vector<int> n;

        if (action.kind == EditorAction::Kind::key)
        {
            action.keys = text;
        }
        else if (! numbers (text, option->second.second, n))
        {
            error = "bad " + args[i - 1] + " " + text;
            return false;
        }
        else if (action.kind == EditorAction::Kind::pause)
        {
            // A negative pause counts as no pause.
            action.amount = juce::jmax (0, n[0]);
        }
        else
        {
            action.at = { n[0], n[1] };

            if (action.kind == EditorAction::Kind::drag)
                action.delta = { n[2], n[3] };
            else if (action.kind == EditorAction::Kind::wheel)
                action.amount = n[2];
        }

        actions.push_back (action);
    }

    return true;
}

// Clicks and double-clicks use the left button; a right-click uses button 3.
bool performEditorAction (EditorHand& hand, const EditorAction& action)
{
    switch (action.kind)
    {
        case EditorAction::Kind::click:       return hand.click (action.at);
        case EditorAction::Kind::rightClick:  return hand.click (action.at, 3);
        case EditorAction::Kind::doubleClick: return hand.doubleClick (action.at);
        case EditorAction::Kind::drag:        return hand.drag (action.at, action.delta);
        case EditorAction::Kind::wheel:       return hand.wheel (action.at, action.amount);
        case EditorAction::Kind::key:         return hand.key (action.keys);
        // A pause sends nothing, so it succeeds only when the hand holds a connection, and a
        // script without one stops at its first step either way.
        case EditorAction::Kind::pause:       hand.wait (action.amount); return hand.isReady();
    }

    return false;
}
} // namespace qvhost

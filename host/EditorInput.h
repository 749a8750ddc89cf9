#pragma once

#include "HostedPlugin.h"

// A user's hand on the plug-in's open editor: pointer, buttons, wheel and keys, sent through the X
// server's XTEST extension, so that the server delivers them to the window under the pointer exactly as
// it delivers a user's (the plug-in's own window inside the host's, whichever format wraps it). After
// every event the host's message loop runs for a while, so that the plug-in answers each one before the
// next comes, as it would under a hand. Points are pixels of the editor window. X11 only: elsewhere, or
// without XTEST, every call fails and getError says why.
namespace qvhost
{
class EditorHand
{
public:
    explicit EditorHand (HostedPlugin& plugin);
    ~EditorHand();

    bool isReady() const noexcept;
    const juce::String& getError() const noexcept { return error; }

    bool moveTo (juce::Point<int> at);

    // Button 1 left, 2 middle, 3 right. A click near the previous press waits until that one can no
    // longer make it a double-click, as a hand's second click on a switch would.
    bool click (juce::Point<int> at, int button = 1);
    bool doubleClick (juce::Point<int> at);

    // Presses the left button at `from`, moves by `delta` a few pixels at a time and lets go at the end.
    bool drag (juce::Point<int> from, juce::Point<int> delta);

    // A drag in parts: the left button pressed at `at` and held while moveTo moves and wait rests, then
    // let go.
    bool pressAt (juce::Point<int> at);
    bool release();

    // notches above 0 turn the wheel up (away from the user), below 0 down, one notch at a time.
    bool wheel (juce::Point<int> at, int notches);

    // A key by its X name ("Return", "Up", "z"), after any modifiers held for it: "ctrl+z", "shift+Tab".
    bool key (const juce::String& keys);

    // Runs the host's message loop, the hand resting.
    void wait (int milliseconds);

    // True while the editor's window is on the screen as the X server sees it (mapped, and every window
    // it lies in): a host's hide or show reaches the server only when the host's loop sends it.
    bool windowShows();

    // Unmaps the editor's window or maps it again, as a window manager does behind the host's back (the
    // host's toolkit still takes its window for shown); false when the server refused.
    bool setWindowMapped (bool mapped);

    // The pop-up windows on the screen now (viewable top-level windows that bypass the window manager:
    // menus, call-out boxes), in the editor window's coordinates while it stands, else the screen's.
    std::vector<juce::Rectangle<int>> popUpWindows();

    // Milliseconds of the host's message loop after each event.
    int settleMilliseconds = 30;

private:
    struct Connection;

    bool fail (const juce::String& why);
    bool press (int button, bool down);
    bool move (juce::Point<int> at);
    void settle (int milliseconds);

    HostedPlugin& plugin;
    std::unique_ptr<Connection> connection;
    juce::String error;
    juce::uint32 lastClickTime = 0;
    juce::Point<int> lastPressAt { -1000, -1000 };

    // The framework's distance for a double-click is under 8 pixels each way; a little more here.
    static constexpr int doubleClickPixels = 10;

    JUCE_DECLARE_NON_COPYABLE (EditorHand)
};

// One scripted action of `qvhost editor`: --click X,Y [--right | --double], --drag X,Y,DX,DY,
// --wheel X,Y,N, --key KEY, --pause MS. Parsed from the arguments in the order given.
struct EditorAction
{
    enum class Kind { click, rightClick, doubleClick, drag, wheel, key, pause };

    Kind kind = Kind::click;
    juce::Point<int> at, delta;
    int amount = 0;
    juce::String keys;

    juce::String describe() const;
};

// The actions among the arguments; false with error set when one is malformed.
bool parseEditorActions (const juce::StringArray& args, std::vector<EditorAction>& actions, juce::String& error);

bool performEditorAction (EditorHand& hand, const EditorAction& action);
} // namespace qvhost

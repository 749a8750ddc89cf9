/*
 * Captures a PNG of the plug-in's open editor after putting it into a scripted state.
 * runEditorScreenshot loads a saved state and parameter values, opens the editor, waits until its
 * picture stops changing, carries out the parsed EditorActions through one EditorHand, and may
 * play the transport in real time. It then grabs the window's pixels from the X server, closes the
 * editor, and writes the file. With --watch it prints, under a heading for each step, the events
 * the plug-in sent the host during that step. prepareEditorSettings works through the environment,
 * so it has to run before the plug-in reads its settings.
 */
#include "EditorScreenshot.h"
#include "EditorInput.h"
#include "Render.h"
#include "XlibCalls.h"
#include "processor/QvParamTable.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace qvhost
{
namespace
{
// Only the first occurrence counts; a missing option, or one with nothing after it, gives an empty
// string.
juce::String argumentAfter (const juce::StringArray& args, const juce::String& option)
{
    const auto i = args.indexOf (option);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : juce::String();
}

juce::File fileArgument (const juce::String& path)
{
    // Relative paths resolve against the working directory; an absolute path stays as it is.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

#if JUCE_LINUX || JUCE_BSD
// The window's pixels as the screen shows them, its child windows included.
juce::Image captureWindow (Window window, juce::Point<int> mouse, HostedPlugin& plugin, juce::String& error)
{
    // A connection of its own for each capture, opened and closed here.
    Xlib x;

    if (! x.loaded())
    {
        error = "cannot load libX11";
        return {};
    }

    auto* display = x.openDisplay (nullptr);

    if (display == nullptr)
    {
        error = "cannot open the X display (run under Xvfb: xvfb-run -a -s \"-screen 0 2560x1600x24\" ...)";
        return {};
    }

    // The handler from before is put back at the end, after a sync, so errors from this
    // connection's requests reach the counting handler.
    const auto previousHandler = x.setErrorHandler (countXError);
    juce::Image result;
    XWindowAttributes attributes {};

    if (x.getWindowAttributes (display, window, &attributes) == 0)
    {
        error = "cannot read the editor window";
    }
    else
    {
        int left = 0, top = 0;
        Window child = 0;
        x.translateCoordinates (display, window, attributes.root, 0, 0, &left, &top, &child);
        const auto screenWidth = WidthOfScreen (attributes.screen), screenHeight = HeightOfScreen (attributes.screen);

        // XGetImage refuses a window that reaches past the edge of the screen, so the window's
        // screen rectangle is checked first, and the error suggests the fix.
        if (left < 0 || top < 0 || left + attributes.width > screenWidth || top + attributes.height > screenHeight)
        {
            error = "the editor (" + juce::String (attributes.width) + " x " + juce::String (attributes.height)
                  + ") does not fit on the screen (" + juce::String (screenWidth) + " x " + juce::String (screenHeight)
                  + "): run Xvfb with a larger screen";
        }
        else
        {
            // A negative coordinate means no pointer move, and so no tooltip.
            if (mouse.x >= 0 && mouse.y >= 0)
            {
                // Moving the pointer makes the plug-in show the tooltip under it.
                x.warpPointer (display, None, window, 0, 0, 0, 0, mouse.x, mouse.y);
                x.sync (display, False);
                // Half a second of the host's loop lets the tooltip's timer fire and its window
                // paint.
                plugin.pumpMessages (500);
            }

            // Flushes every request before reading, so the pixels come from the current picture.
            x.sync (display, False);

            if (auto* image = x.getImage (display, window, 0, 0, (unsigned int) attributes.width,
                                          (unsigned int) attributes.height, AllPlanes, ZPixmap))
            {
                // The image is not cleared first because the loop writes every pixel.
                result = juce::Image (juce::Image::RGB, attributes.width, attributes.height, false);
                juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);

                for (int py = 0; py < attributes.height; ++py)
                    for (int px = 0; px < attributes.width; ++px)
                        pixels.setPixelColour (px, py, pixelColour (XGetPixel (image, px, py), *image));

                // The XImage belongs to Xlib and is freed through its own call.
                XDestroyImage (image);
            }
            else
            {
                error = "cannot read the window's pixels";
            }
        }
    }

    x.sync (display, False);
    x.setErrorHandler (previousHandler);
    x.closeDisplay (display);
    return result;
}

#endif
} // namespace

namespace
{
// The transport runs from the bar line for that long, as a host plays a project with the editor open:
// in real time, a slice of audio and then the messages of as long, so that the editor follows the
// units as a user would see it. A unit shows where it plays at its first block after its display timer
// has fired, so the messages run once more and one more short block follows at the end position.
void playTransport (HostedPlugin& plugin, double seconds, double bpm, double sampleRate, const juce::String& signal)
{
    RenderSettings settings;
    settings.withTransport = true;
    settings.transport.bpm = bpm;
    settings.transport.playing = true;

    // A negative or zero length skips the loop, and only the final short block is rendered.
    const auto samples = juce::jmax (0, (int) (seconds * sampleRate));
    auto input = makeSignal (signal, sampleRate, samples);
    // Example: with a block size of 512 at 48000 Hz, a slice is 2048 samples, followed by about 43
    // ms of messages.
    const int slice = 4 * settings.blockSize;

    for (int done = 0; done < samples; done += slice)
    {
        const auto n = juce::jmin (slice, samples - done);
        settings.transport.timeInSamples = done;
        // The position in quarter notes: at 120 bpm and 48000 Hz, done = 24000 is 0.5 s, which is
        // 1.0 quarter note.
        settings.transport.ppqPosition = done / sampleRate * bpm / 60.0;
        // A view of the input's channels starting at done, n samples long, so each slice plays the
        // part of the signal it stands for.
        const juce::AudioBuffer<float> part (input.getArrayOfWritePointers(), input.getNumChannels(), done, n);
        render (plugin, part, sampleRate, settings);
        plugin.pumpMessages (juce::roundToInt (1000.0 * n / sampleRate));
    }

    // Gives the display timers time to fire after the last slice, before the block that shows the
    // final position.
    plugin.pumpMessages (100);

    settings.transport.timeInSamples = samples;
    settings.transport.ppqPosition = samples / sampleRate * bpm / 60.0;
    // 64 samples at the end position, so each unit's display shows where playing stopped.
    render (plugin, makeSignal (signal, sampleRate, 64), sampleRate, settings);
}
} // namespace

juce::File prepareEditorSettings (const juce::StringArray& args)
{
    const auto settings = argumentAfter (args, "--settings");
    const auto scale = argumentAfter (args, "--scale");

    // Without either option nothing is written, and the environment is left alone.
    if (settings.isEmpty() && scale.isEmpty())
        return {};

    // A new folder for each run, so no earlier run's settings are picked up.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qvhost-editor", {});
    const auto file = folder.getChildFile ("QV-Plugins").getChildFile ("QV-Tarvex.ini");
    file.getParentDirectory().createDirectory();

    // A settings file that cannot be copied only gives a warning; the scale, if given, is still
    // written to a fresh file.
    if (settings.isNotEmpty() && ! fileArgument (settings).copyFileTo (file))
        std::cerr << "qvhost: cannot read " << settings << "\n";

    if (scale.isNotEmpty())
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile properties (file, options);
        // Stored as XML, under the key that the scale is read back from, in the same file.
        properties.setValue ("window_scalefactor", scale.getDoubleValue());
        properties.saveIfNeeded();
    }

   #if JUCE_WINDOWS
    _putenv_s ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8());
   #else
    // Points the per-user configuration folder at the temporary one, so a plug-in that reads its
    // settings from there afterwards finds this file.
    setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
   #endif
    return folder;
}

bool waitForSettledEditor (HostedPlugin& plugin, int quietMilliseconds, int limitMilliseconds)
{
    const auto samePicture = [] (const juce::Image& a, const juce::Image& b)
    {
        // An invalid picture never matches, so a capture that fails keeps the wait from ending.
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
            return false;

        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);

        // Compares the row bytes only, width times pixel stride, because rows may carry padding
        // past that.
        for (int y = 0; y < a.getHeight(); ++y)
            if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
                return false;

        return true;
    };

    const auto start = juce::Time::getMillisecondCounter();
    auto stillSince = start;
    juce::Image last;

    // Returns false once the limit passes without a quiet stretch; the editor stays open either
    // way.
    while (juce::Time::getMillisecondCounter() - start < (juce::uint32) limitMilliseconds)
    {
        juce::String error;
        const auto picture = captureEditorWindow (plugin, { -1, -1 }, error);
        const auto now = juce::Time::getMillisecondCounter();

        // Any change, or a failed capture, restarts the quiet time from now. Example: with 500 ms
        // of quiet, identical pictures from 0 ms onward return true at the first capture 500 ms or
        // more later.
        if (! picture.isValid() || ! samePicture (picture, last))
        {
            last = picture;
            stillSince = now;
        }
        else if (now - stillSince >= (juce::uint32) quietMilliseconds)
        {
            return true;
        }

        // Runs the host's loop between captures, so the editor can keep painting.
        plugin.pumpMessages (50);
    }

    return false;
}

juce::Image captureEditorWindow (HostedPlugin& plugin, juce::Point<int> mouse, juce::String& error)
{
   #if JUCE_LINUX || JUCE_BSD
    if (auto* window = plugin.getEditorWindow())
        return captureWindow ((Window) (juce::pointer_sized_uint) window->getWindowHandle(), mouse, plugin, error);

    error = "the plug-in has no editor open";
   #else
    juce::ignoreUnused (plugin, mouse);
    error = "screenshots of the editor need X11";
   #endif
    return {};
}

bool clickEditorWindow (HostedPlugin& plugin, juce::Point<int> at, int button, juce::String& error)
{
    // A fresh hand for each call, so there is no earlier press to wait out; its destructor
    // releases the buttons.
    EditorHand hand (plugin);

    if (hand.click (at, button))
        return true;

    error = hand.getError();
    return false;
}

int runEditorScreenshot (HostedPlugin& plugin, const juce::StringArray& args,
                         const std::function<int (const juce::String&)>& findParameter, double sampleRate)
{
    const auto stateIn = argumentAfter (args, "--state-in");

    if (stateIn.isNotEmpty())
    {
        juce::MemoryBlock saved;

        if (! fileArgument (stateIn).loadFileAsData (saved))
        {
            std::cerr << "cannot read " << stateIn << "\n";
            return 1;
        }

        // The saved bytes are adapted to the format of the loaded plug-in before they are applied.
        plugin.setState (stateForFormat (saved, plugin, fourCharCode ("Qv29")));
    }

    // Stops one short of the end, so a --set with no value after it is ignored.
    for (int i = 0; i + 1 < args.size(); ++i)
    {
        if (args[i] != "--set")
            continue;

        const auto assignment = args[++i];
        const auto key = assignment.upToFirstOccurrenceOf ("=", false, false);
        const auto index = findParameter (key);

        if (index < 0 || index >= plugin.getNumParameters())
        {
            std::cerr << "unknown parameter " << key << "\n";
            return 1;
        }

        // Values are normalised and clamped to 0 to 1: "gain=1.7" sets 1.0, and text that is not a
        // number reads as 0.
        plugin.setParameter (index, juce::jlimit (0.0f, 1.0f, assignment.fromFirstOccurrenceOf ("=", false, false).getFloatValue()));
    }

    std::vector<EditorAction> actions;
    juce::String actionError;

    if (! parseEditorActions (args, actions, actionError))
    {
        std::cerr << "qvhost: " << actionError << "\n";
        return 1;
    }

    // What the plug-in tells the host from the opening on, under a heading for each step.
    const auto watch = args.contains ("--watch");
    // Throws away the events from before the editor opens, so the first report covers the opening
    // only.
    plugin.takeHostEvents();

    auto report = [&plugin, watch] (const juce::String& step)
    {
        const auto events = plugin.takeHostEvents();

        if (! watch)
            return;

        // Event indices are looked up in this table of the plug-in's parameter ids; events without
        // a parameter carry a negative index and an empty id.
        static const QvParamTable table;
        std::cout << step << ":" << std::endl;

        for (const auto& event : events)
            std::cout << "  " << describeHostEvent (event, event.index >= 0 ? table.paramIds[event.index] : juce::String())
                      << std::endl;
    };

    const auto bounds = plugin.openEditor();

    if (bounds.isEmpty())
    {
        std::cerr << "the plug-in opened no editor\n";
        return 1;
    }

    // Then until the sections that poll for the view the host's sets asked for have shown it.
    const auto waitText = argumentAfter (args, "--wait");
    // --wait replaces the default 800 ms; the settle wait follows in either case.
    plugin.pumpMessages (waitText.isNotEmpty() ? waitText.getIntValue() : 800);
    waitForSettledEditor (plugin);
    report ("open");

    if (! actions.empty())
    {
        EditorHand hand (plugin);

        for (const auto& action : actions)
        {
            // The first action that fails closes the editor and stops the run; the actions after
            // it are not tried.
            if (! performEditorAction (hand, action))
            {
                std::cerr << "qvhost: " << action.describe() << ": " << hand.getError() << "\n";
                plugin.closeEditor();
                return 1;
            }

            // 200 ms more of the host's loop, so each step's report includes what the plug-in sent
            // in answer.
            hand.wait (200);
            report (action.describe());
        }
    }

    if (const auto playText = argumentAfter (args, "--play"); playText.isNotEmpty())
    {
        const auto tempoText = argumentAfter (args, "--tempo");
        const auto signalText = argumentAfter (args, "--signal");
        playTransport (plugin, playText.getDoubleValue(), tempoText.isNotEmpty() ? tempoText.getDoubleValue() : 120.0, sampleRate,
                       signalText.isNotEmpty() ? signalText : juce::String ("silence"));
        plugin.pumpMessages (300);
    }

    const auto mouseText = argumentAfter (args, "--mouse");
    // "--mouse X,Y" in editor pixels; anything after the first comma is read as Y.
    const juce::Point<int> mouse = mouseText.isNotEmpty()
                                     ? juce::Point<int> (mouseText.upToFirstOccurrenceOf (",", false, false).getIntValue(),
                                                         mouseText.fromFirstOccurrenceOf (",", false, false).getIntValue())
                                     : juce::Point<int> (-1, -1);

    juce::String error;
    // Captured while the editor is still open, after the actions and the playing.
    const auto image = captureEditorWindow (plugin, mouse, error);

    plugin.closeEditor();
    plugin.pumpMessages (100);
    // The last report covers whatever the plug-in sent while its editor was closing.
    report ("close");
    std::cout << "editor: " << bounds.getWidth() << " x " << bounds.getHeight() << std::endl;

    if (! image.isValid())
    {
        std::cerr << "qvhost: " << error << "\n";
        return 1;
    }

    const auto out = fileArgument (argumentAfter (args, "--out").isNotEmpty() ? argumentAfter (args, "--out") : "qvhost-editor.png");
    // A FileOutputStream appends to a file that exists already, so the old file is deleted first.
    out.deleteFile();
    juce::FileOutputStream stream (out);
    juce::PNGImageFormat png;

    // Fails when the stream did not open or the PNG could not be written; the editor is already
    // closed at this point.
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        std::cerr << "cannot write " << out.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "wrote " << out.getFullPathName() << std::endl;
    return 0;
}
} // namespace qvhost

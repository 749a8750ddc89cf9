// The system's CPU clocks: on Windows its own header comes first, before the framework's.
#if defined (_WIN32)
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #ifndef WIN32_LEAN_AND_MEAN
  #define WIN32_LEAN_AND_MEAN
 #endif
 #include <windows.h>
#else
 #include <ctime>
 #include <unistd.h>
#endif

#include "EditorCost.h"
#include "Bench.h"
#include "Render.h"
#include "XlibCalls.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <thread>

namespace qvhost
{
namespace
{
using Clock = std::chrono::steady_clock;

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

#if JUCE_WINDOWS
double fileTimeSeconds (const FILETIME& t)
{
    return (double) ((ULONGLONG) t.dwHighDateTime << 32 | t.dwLowDateTime) * 1.0e-7;
}

double processCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    return GetProcessTimes (GetCurrentProcess(), &created, &exited, &kernel, &user) ? fileTimeSeconds (kernel) + fileTimeSeconds (user) : 0.0;
}

double threadCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    return GetThreadTimes (GetCurrentThread(), &created, &exited, &kernel, &user) ? fileTimeSeconds (kernel) + fileTimeSeconds (user) : 0.0;
}
#else
double cpuSeconds (clockid_t clock)
{
    timespec t {};
    return clock_gettime (clock, &t) == 0 ? (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9 : 0.0;
}

double processCpuSeconds() { return cpuSeconds (CLOCK_PROCESS_CPUTIME_ID); }
double threadCpuSeconds()  { return cpuSeconds (CLOCK_THREAD_CPUTIME_ID); }
#endif

// A plug-in made with the framework runs, on Linux, a message thread of its own whenever no editor of
// it is open: that thread polls every millisecond. Opening the editor stops it (the host's idle calls
// take over) and closing starts it again, so it would count against the editor's cost as a saving
// that has nothing to do with the editor. Its name is too long for the system, so it keeps the
// program's: the threads of that name other than the main thread are these, and their CPU time
// across a whole measurement is taken out of the editor's figure. Thread ID to CPU seconds.
std::map<juce::String, double> idleMessageThreadSeconds()
{
    std::map<juce::String, double> seconds;

   #if JUCE_LINUX
    const auto programName = juce::File ("/proc/self/comm").loadFileAsString();
    const auto mainThread = juce::String ((int) getpid());

    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        if (task.getFileName() == mainThread || task.getChildFile ("comm").loadFileAsString() != programName)
            continue;

        // Run time in nanoseconds; the tick counts of "stat" are too coarse for a few seconds.
        const auto runTime = juce::StringArray::fromTokens (task.getChildFile ("schedstat").loadFileAsString(), false);

        if (! runTime.isEmpty())
            seconds[task.getFileName()] = runTime[0].getLargeIntValue() * 1.0e-9;
    }
   #endif

    return seconds;
}

double secondsOfThreadsInBoth (const std::map<juce::String, double>& before, const std::map<juce::String, double>& after)
{
    double sum = 0.0;

    for (const auto& [thread, end] : after)
        if (const auto start = before.find (thread); start != before.end())
            sum += end - start->second;

    return sum;
}

// Plays the signal through the plug-in on a thread of its own, one block per block's worth of wall
// time, as a host's audio thread does; the transport runs on from where the last phase left it.
class RealTimePlayer final : private juce::Thread
{
public:
    RealTimePlayer (HostedPlugin& p, const juce::AudioBuffer<float>& source, double sampleRate, int blockSize, Transport start)
        : juce::Thread ("qvhost audio"), plugin (p), input (source), rate (sampleRate), block (blockSize), transport (start),
          ins (juce::jmax (1, p.getNumInputs()), blockSize), outs (juce::jmax (1, p.getNumOutputs()), blockSize)
    {
        ins.clear();
    }

    ~RealTimePlayer() override { stop(); }

    void start()
    {
        cpuSeconds = 0.0;
        lateBlocks = 0;
        startThread();
    }

    void stop() { stopThread (5000); }

    // The audio thread's own CPU time during the last run (read after stop), and the blocks it
    // finished later than their deadline by more than a block's time.
    double getCpuSeconds() const { return cpuSeconds; }
    int getLateBlocks() const { return lateBlocks; }

private:
    void run() override
    {
        const auto cpuStart = threadCpuSeconds();
        const auto period = std::chrono::duration<double> (block / rate);
        auto origin = Clock::now();
        juce::int64 blocksDone = 0;

        while (! threadShouldExit())
        {
            for (int ch = 0; ch < plugin.getNumInputs(); ++ch)
                for (int i = 0; i < block; ++i)
                    ins.setSample (ch, i, input.getSample (ch % input.getNumChannels(), (position + i) % input.getNumSamples()));

            position = (position + block) % input.getNumSamples();
            plugin.process (ins.getArrayOfReadPointers(), outs.getArrayOfWritePointers(), block, &transport);

            if (transport.playing)
            {
                transport.timeInSamples += block;
                transport.ppqPosition += block / rate * transport.bpm / 60.0;
            }

            ++blocksDone;
            const auto deadline = origin + std::chrono::duration_cast<Clock::duration> (period * (double) blocksDone);

            if (Clock::now() > deadline + std::chrono::duration_cast<Clock::duration> (period))
            {
                // Fallen behind: count it and play on from now, as a host's device does after a dropout.
                ++lateBlocks;
                origin = Clock::now();
                blocksDone = 0;
                continue;
            }

            std::this_thread::sleep_until (deadline);
        }

        cpuSeconds = threadCpuSeconds() - cpuStart;
    }

    HostedPlugin& plugin;
    const juce::AudioBuffer<float>& input;
    const double rate;
    const int block;
    Transport transport;
    juce::AudioBuffer<float> ins, outs;
    int position = 0;
    double cpuSeconds = 0.0;
    int lateBlocks = 0;
};

// Tells when a window first shows more than one colour: the framework paints a new editor's window
// whole, in one go, where before it stood in a single colour. It reads one row and one column through
// the middle of the window's part on the screen.
class FirstPaintWatch
{
public:
   #if JUCE_LINUX || JUCE_BSD
    FirstPaintWatch()
    {
        if (x.loaded())
            display = x.openDisplay (nullptr);
    }

    ~FirstPaintWatch()
    {
        if (display != nullptr)
            x.closeDisplay (display);
    }

    bool available() const { return display != nullptr; }

    bool painted (juce::Component* window)
    {
        if (display == nullptr || window == nullptr || window->getPeer() == nullptr)
            return false;

        const auto handle = (Window) (juce::pointer_sized_uint) window->getWindowHandle();
        const auto previousHandler = x.setErrorHandler (countXError);
        bool result = false;
        XWindowAttributes attributes {};

        // An unmapped window or one not yet known to the server gives an error, and counts as unpainted.
        if (x.getWindowAttributes (display, handle, &attributes) != 0 && attributes.map_state == IsViewable)
        {
            int left = 0, top = 0;
            Window child = 0;
            x.translateCoordinates (display, handle, attributes.root, 0, 0, &left, &top, &child);
            const auto onScreen = juce::Rectangle<int> (left, top, attributes.width, attributes.height)
                                      .getIntersection ({ WidthOfScreen (attributes.screen), HeightOfScreen (attributes.screen) })
                                      .translated (-left, -top);

            if (! onScreen.isEmpty())
                result = ! isUniform (handle, onScreen.getX(), onScreen.getCentreY(), onScreen.getWidth(), 1)
                      || ! isUniform (handle, onScreen.getCentreX(), onScreen.getY(), 1, onScreen.getHeight());
        }

        x.sync (display, False);
        x.setErrorHandler (previousHandler);
        return result;
    }

private:
    bool isUniform (Window window, int left, int top, int width, int height)
    {
        auto* image = x.getImage (display, window, left, top, (unsigned int) width, (unsigned int) height, AllPlanes, ZPixmap);

        if (image == nullptr)
            return true;

        const auto first = XGetPixel (image, 0, 0);
        bool uniform = true;

        for (int py = 0; py < height && uniform; ++py)
            for (int px = 0; px < width && uniform; ++px)
                uniform = XGetPixel (image, px, py) == first;

        XDestroyImage (image);
        return uniform;
    }

    Xlib x;
    Display* display = nullptr;
   #else
    bool available() const { return false; }
    bool painted (juce::Component*) { return false; }
   #endif
};

struct Phase
{
    double cpuPerSecond = 0.0;     // the process's CPU seconds per second of wall time
    double idlePerSecond = 0.0;    // the plug-ins' idle message threads' share of it
    double audioPerSecond = 0.0;   // the audio thread's share of it
    int lateBlocks = 0;
};

struct Contender
{
    juce::File file;
    juce::StringArray sets;
    juce::String stateIn;
    std::unique_ptr<HostedPlugin> plugin;
    std::unique_ptr<RealTimePlayer> player;
    bool ours = false;
    juce::String scaleNote;
    juce::Rectangle<int> editorSize;
    std::vector<Phase> open, closed;
    std::vector<double> firstPaintMs;   // per opening, the first one first; negative when none was seen
};

char letter (size_t k)
{
    return (char) ('A' + k);
}

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

template <typename Get>
std::vector<double> collect (const std::vector<Phase>& phases, Get get)
{
    std::vector<double> v;

    for (auto& p : phases)
        v.push_back (get (p));

    return v;
}

bool load (Contender& c, double rate, int block)
{
    juce::String error;
    c.plugin = loadPlugin (c.file, rate, block, error);

    if (c.plugin == nullptr)
    {
        std::cerr << "qvhost editor: " << c.file.getFullPathName() << ": " << error << "\n";
        return false;
    }

    c.plugin->prepare (rate, block);
    c.ours = c.plugin->getName() == "QV-Tarvex";

    if (c.stateIn.isNotEmpty())
    {
        juce::MemoryBlock saved;

        if (! juce::File::getCurrentWorkingDirectory().getChildFile (c.stateIn).loadFileAsData (saved))
        {
            std::cerr << "qvhost editor: cannot read " << c.stateIn << "\n";
            return false;
        }

        c.plugin->setState (c.ours ? stateForFormat (saved, *c.plugin, fourCharCode ("Qv29")) : saved);
    }

    if (! applySettings (*c.plugin, c.sets, error))
    {
        std::cerr << "qvhost editor: " << error << "\n";
        return false;
    }

    if (! c.plugin->hasEditor())
    {
        std::cerr << "qvhost editor: " << c.plugin->getName() << " has no editor\n";
        return false;
    }

    return true;
}

// Opens the editor, scales it where the host does, and waits for its first paint; returns the
// milliseconds from the editor's creation to it, or -1 when none was seen within ten seconds.
double openAndTimeFirstPaint (Contender& c, float hostScale, FirstPaintWatch& watch)
{
    const auto start = Clock::now();
    c.editorSize = c.plugin->openEditor();

    if (c.editorSize.isEmpty())
        return -1.0;

    if (hostScale != 1.0f)
    {
        const auto taken = c.plugin->setEditorScale (hostScale);
        c.scaleNote = taken ? "host content scale " + juce::String (hostScale) : "refused the host content scale";
    }

    while (secondsSince (start) < 10.0)
    {
        c.plugin->pumpMessages (1);

        if (watch.painted (c.plugin->getEditorWindow()))
        {
            const auto ms = secondsSince (start) * 1000.0;

            if (auto* window = c.plugin->getEditorWindow())
                c.editorSize = window->getLocalBounds();

            return ms;
        }
    }

    return -1.0;
}

// The process's CPU per wall second over `seconds` of the host's loop, after a second to settle (the
// opening's own work and the meters' first fall stay out of it). The audio plays throughout.
Phase measure (Contender& c, double seconds)
{
    c.plugin->runHostLoop (1000);

    const auto idleStart = idleMessageThreadSeconds();
    const auto wallStart = Clock::now();
    const auto cpuStart = processCpuSeconds();
    c.plugin->runHostLoop ((int) (seconds * 1000.0));
    const auto cpu = processCpuSeconds() - cpuStart;
    const auto wall = secondsSince (wallStart);

    Phase phase;
    phase.cpuPerSecond = cpu / wall;
    phase.idlePerSecond = secondsOfThreadsInBoth (idleStart, idleMessageThreadSeconds()) / wall;
    return phase;
}

// Runs one phase with the audio playing from its start to its end; the audio thread's own share is
// over the whole phase.
template <typename Body>
Phase withAudioPlaying (Contender& c, Body&& body)
{
    const auto start = Clock::now();
    c.player->start();
    auto phase = body();
    c.player->stop();
    phase.audioPerSecond = c.player->getCpuSeconds() / secondsSince (start);
    phase.lateBlocks = c.player->getLateBlocks();
    return phase;
}

juce::String percent (double perSecond)
{
    return juce::String (perSecond * 100.0, 2) + " %";
}

juce::String describe (const Contender& c)
{
    return c.plugin->getName() + " (" + c.plugin->getFormatName() + ", " + c.file.getFileName() + ")";
}

juce::String ratio (double a, double b)
{
    return b > 0.0 && a >= 0.0 ? juce::String (a / b, 3) : juce::String ("n/a");
}
} // namespace

int runEditorCost (const juce::File& file, const juce::StringArray& args, double rate, int block)
{
    std::vector<Contender> contenders (1);
    contenders[0].file = file;
    juce::String signal = "noise";
    double seconds = 5.0, bpm = 120.0;
    int repeats = 3;
    float scale = 1.0f;
    bool playing = true;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        const auto hasNext = i + 1 < args.size();

        if (a == "--vs" && hasNext && contenders.size() < 26)
        {
            contenders.emplace_back();
            contenders.back().file = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
        }
        else if (a == "--set" && hasNext)      contenders.back().sets.add (args[++i]);
        else if (a == "--state-in" && hasNext) contenders.back().stateIn = args[++i];
        else if (a == "--signal" && hasNext)   signal = args[++i];
        else if (a == "--seconds" && hasNext)  seconds = juce::jmax (0.1, args[++i].getDoubleValue());
        else if (a == "--repeats" && hasNext)  repeats = juce::jmax (1, args[++i].getIntValue());
        else if (a == "--scale" && hasNext)    scale = (float) juce::jlimit (0.25, 8.0, args[++i].getDoubleValue());
        else if (a == "--tempo" && hasNext)    bpm = juce::jlimit (1.0, 999.0, args[++i].getDoubleValue());
        else if (a == "--stopped")             playing = false;
    }

    block = juce::jmax (1, block);

    for (auto& c : contenders)
        if (! load (c, rate, block))
            return 1;

    FirstPaintWatch watch;

    if (! watch.available())
        std::cerr << "qvhost editor: cannot read the screen; first paints are not timed\n";

    // A few seconds of the signal, looped; noise differs from block to block.
    const auto source = makeSignal (signal, rate, (int) (4.0 * rate));
    Transport transport;
    transport.bpm = bpm;
    transport.playing = playing;

    for (auto& c : contenders)
        c.player = std::make_unique<RealTimePlayer> (*c.plugin, source, rate, block, transport);

    for (int repeat = 0; repeat < repeats; ++repeat)
    {
        for (size_t n = 0; n < contenders.size(); ++n)
        {
            auto& c = contenders[repeat % 2 == 0 ? n : contenders.size() - 1 - n];
            const auto hostScale = c.ours ? 1.0f : scale;

            auto openPhase = [&]
            {
                c.open.push_back (withAudioPlaying (c, [&]
                {
                    c.firstPaintMs.push_back (openAndTimeFirstPaint (c, hostScale, watch));
                    auto phase = c.plugin->getEditorWindow() != nullptr ? measure (c, seconds) : Phase();
                    c.plugin->closeEditor();
                    return phase;
                }));

                return ! c.editorSize.isEmpty();
            };

            auto closedPhase = [&] { c.closed.push_back (withAudioPlaying (c, [&] { return measure (c, seconds); })); };

            const auto closedFirst = (repeat + (int) n) % 2 == 1;

            if (closedFirst)
                closedPhase();

            if (! openPhase())
            {
                std::cerr << "qvhost editor: " << describe (c) << " opened no editor\n";
                return 1;
            }

            if (! closedFirst)
                closedPhase();
        }
    }

    std::cout << juce::String::formatted ("%.0f Hz, blocks of %d played in real time, ", rate, block)
              << signal << ", transport " << (playing ? "playing at " + juce::String (bpm) + " BPM" : juce::String ("stopped"))
              << ", scale " << scale << "\n"
              << repeats << " repeats of " << seconds << " s with each editor open and closed; CPU in % of one core\n";

    std::vector<double> costs, paints;

    for (size_t k = 0; k < contenders.size(); ++k)
    {
        auto& c = contenders[k];
        const auto openCpu = collect (c.open, [] (const Phase& p) { return p.cpuPerSecond; });
        const auto closedCpu = collect (c.closed, [] (const Phase& p) { return p.cpuPerSecond; });
        std::vector<double> differences;

        for (size_t r = 0; r < openCpu.size(); ++r)
            differences.push_back ((openCpu[r] - c.open[r].idlePerSecond) - (closedCpu[r] - c.closed[r].idlePerSecond));

        int late = 0;

        for (auto* phases : { &c.open, &c.closed })
            for (auto& p : *phases)
                late += p.lateBlocks;

        std::vector<double> laterPaints (c.firstPaintMs.begin() + 1, c.firstPaintMs.end());
        const auto cost = median (differences);
        const auto paint = median (laterPaints.empty() ? c.firstPaintMs : laterPaints);
        costs.push_back (cost);
        paints.push_back (paint);

        std::cout << letter (k) << ": " << describe (c) << ", editor " << c.editorSize.getWidth() << " x " << c.editorSize.getHeight()
                  << (c.scaleNote.isNotEmpty() ? " (" + c.scaleNote + ")" : juce::String())
                  << (c.ours && scale != 1.0f ? " (its own scale setting)" : "") << "\n";

        for (const auto& [name, values] : { std::pair { "open:  ", openCpu }, std::pair { "closed:", closedCpu } })
            std::cout << "   " << name << " " << percent (median (values)) << " (median; min "
                      << percent (*std::min_element (values.begin(), values.end())) << ", max "
                      << percent (*std::max_element (values.begin(), values.end())) << ")\n";

        const auto openIdle = median (collect (c.open, [] (const Phase& p) { return p.idlePerSecond; }));
        const auto closedIdle = median (collect (c.closed, [] (const Phase& p) { return p.idlePerSecond; }));

        if (openIdle > 0.0 || closedIdle > 0.0)
            std::cout << "   plug-ins' idle message threads: " << percent (openIdle) << " open, " << percent (closedIdle) << " closed\n";

        std::cout << "   editor: " << percent (cost) << " (open - closed without those threads, median of the repeats)\n"
                  << "   audio thread: " << percent (median (collect (c.open, [] (const Phase& p) { return p.audioPerSecond; })))
                  << " open, " << percent (median (collect (c.closed, [] (const Phase& p) { return p.audioPerSecond; }))) << " closed"
                  << (late > 0 ? ", " + juce::String (late) + " late blocks" : juce::String()) << "\n";

        if (watch.available())
            std::cout << "   first paint: " << juce::String (paint, 1) << " ms after the editor's creation (median"
                      << (laterPaints.empty() ? "" : " of the later openings") << "; first opening "
                      << juce::String (c.firstPaintMs.front(), 1) << " ms)\n";
    }

    for (size_t k = 1; k < contenders.size(); ++k)
    {
        std::cout << "ratio A/" << letter (k) << ": editor " << ratio (costs[0], costs[k]);

        if (watch.available())
            std::cout << ", first paint " << ratio (paints[0], paints[k]);

        std::cout << "\n";
    }

    return 0;
}
} // namespace qvhost

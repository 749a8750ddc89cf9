// qvhost: loads the built plug-in (VST3 or VST2) and lists its parameters, renders audio through it
// and saves or loads its state. Used by the tests and by the README's demo command.
#include "Bench.h"
#include "EditorCost.h"
#include "EditorScreenshot.h"
#include "Render.h"
#include "processor/QvParamTable.h"

#include <iostream>

namespace
{
// Prints to standard output; the callers still return 1 after showing it.
void printUsage()
{
    std::cout <<
        "usage: qvhost info PLUGIN\n"
        "       qvhost params PLUGIN\n"
        "       qvhost render PLUGIN [options]\n"
        "       qvhost smoke PLUGIN [--state-in FILE] [--expect ID=VALUE ...] [--set ID=VALUE ...] [--state-out FILE]\n"
        "                           [--editor]\n"
        "       qvhost bench PLUGIN [--set ID=VALUE ...] [--prepare N] [--vs OTHER [--set ID=VALUE ...] [--prepare N]]\n"
        "                           [--rate HZ] [--block N] [--seconds S] [--repeats N] [--show]\n"
        "       qvhost editor PLUGIN [--settings FILE.ini] [--scale S] [--state-in FILE] [--set ID=VALUE ...]\n"
        "                            [--mouse X,Y] [--wait MS] [--play S [--tempo BPM] [--signal SPEC]] [--out FILE.png]\n"
        "                            [--click X,Y [--right | --double]] [--drag X,Y,DX,DY] [--wheel X,Y,N] [--key KEY]\n"
        "                            [--pause MS] ... [--watch]\n"
        "       qvhost editor PLUGIN --cpu [--signal SPEC] [--seconds S] [--repeats N] [--scale X] [--tempo BPM] [--stopped]\n"
        "                            [--set ID=VALUE ...] [--state-in FILE] [--vs OTHER [--set ...] [--state-in FILE] ...]\n"
        "PLUGIN is a .vst3 bundle or a VST2 library (.so/.dll).\n"
        "  --vst2-entry NAME      call this exported function of a VST2 library (default VSTPluginMain)\n"
        "render options:\n"
        "  --signal sine:HZ|noise|impulse|silence   generated input (default sine:440)\n"
        "  --in FILE.wav          input file instead of a generated signal\n"
        "  --seconds S            length of a generated signal (default 2)\n"
        "  --rate HZ              sample rate (default 44100, or the input file's)\n"
        "  --block N              block size (default 512)\n"
        "  --set ID=VALUE         normalised value 0..1 for a parameter ID or index (repeatable)\n"
        "  --set-at BLOCK:ID=VALUE   the same, set just before block BLOCK (from 0) is processed (repeatable)\n"
        "  --tempo BPM --ppq POS --playing   hand the plug-in a play head\n"
        "  --state-in FILE        load a saved state before rendering\n"
        "  --state-out FILE       save the state after rendering\n"
        "  --out FILE.wav         write the output (default qvhost-out.wav)\n"
        "bench times PLUGIN (and OTHER, in alternating repeats) on noise and prints ns per stereo frame and\n"
        "the ratio; a --set after --vs sets OTHER; ID is our parameter ID, the plug-in's parameter name or an index;\n"
        "further --vs OTHER add more plug-ins (B, C, ...), each compared with A; --prepare N announces blocks of N\n"
        "at prepare (at least the block size) to the plug-in it follows;\n"
        "--show lists every parameter of both as they stood while timed.\n"
        "smoke checks the identity and parameter count, loads a state saved by any build of the plug-in,\n"
        "checks parameter values, renders a sine and checks that the output is finite and audible;\n"
        "--editor also opens the editor in a window for a moment.\n"
        "editor opens the editor in a window (under X11, e.g. Xvfb), prints its size and writes a PNG of it;\n"
        "--settings and --scale give the plug-in a scratch copy of a settings file and a window scale,\n"
        "--mouse moves the pointer to a point of the window first, so its tooltip shows,\n"
        "--play runs the host's transport from the bar line for S seconds (at --tempo, default 120) first,\n"
        "in real time, with --signal as its input (default silence).\n"
        "--click, --drag, --wheel, --key and --pause act on the open editor in the order given, as a hand does:\n"
        "the X server itself presses and moves (XTEST) at points of the window; --drag presses at X,Y, moves by\n"
        "DX,DY and lets go; --wheel turns N notches (up above 0); --key takes an X key name with modifiers\n"
        "(ctrl+z); --watch prints what the plug-in tells the host from the opening on, after each action:\n"
        "each edit (parameter ID, value, the thread it came on), gesture and state-changed notice.\n"
        "editor --cpu plays the signal (default noise) through each plug-in in real time on an audio thread and\n"
        "prints the process's CPU with its editor open and closed, their difference (the editor's cost) and the\n"
        "time from creating the editor to its first paint, each --vs plug-in alike, in alternating repeats of\n"
        "S seconds (default 3 of 5 s), and the ratios; --scale reaches our plug-in through its settings and any\n"
        "other as the host's content scale; the transport plays (--tempo, default 120) unless --stopped.\n";
}

juce::File fileArgument (const juce::String& path)
{
    // Relative paths resolve against the working directory, while an absolute path is kept as it
    // is.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

int findParameterIndex (const juce::String& key)
{
    // A key made only of digits is taken as a parameter index, e.g. "3" → 3.
    if (key.containsOnly ("0123456789"))
        return key.getIntValue();

    // The table is built once on first use; an ID not found gives -1, which callers reject.
    static const QvParamTable table;
    return table.paramIds.indexOf (key);
}

int runInfo (qvhost::HostedPlugin& p)
{
    // A VST3 plug-in announces its latency through a restart request handled on the message thread.
    p.pumpMessages (50);

    std::cout << "format:     " << p.getFormatName() << "\n"
              << "name:       " << p.getName() << "\n"
              << "vendor:     " << p.getVendor() << "\n"
              << "version:    " << p.getVersion() << "\n"
              << "categories: " << p.getCategories() << "\n"
              << "parameters: " << p.getNumParameters() << "\n"
              << "programs:   " << p.getNumPrograms() << "\n"
              << "inputs:     " << p.getNumInputs() << "\n"
              << "outputs:    " << p.getNumOutputs() << "\n"
              << "latency:    " << p.getLatencySamples() << " samples\n";
    return 0;
}

int runParams (qvhost::HostedPlugin& p)
{
    // One tab-separated line per parameter; the not-automatable and meta columns appear only when
    // they apply.
    for (int i = 0; i < p.getNumParameters(); ++i)
    {
        const auto info = p.getParameterInfo (i);
        std::cout << i << "\t" << info.id << "\t" << info.name << "\tsteps=" << info.numSteps
                  << "\tdefault=" << info.defaultValue << (info.automatable ? "" : "\tnot-automatable")
                  << (info.meta ? "\tmeta" : "") << "\n";
    }

    return 0;
}

int runRender (qvhost::HostedPlugin& p, const juce::StringArray& args, double rate, int block)
{
    juce::String signal = "sine:440", outPath = "qvhost-out.wav", stateIn, stateOut;
    juce::File inFile;
    double seconds = 2.0;
    qvhost::RenderSettings settings;
    settings.blockSize = block;
    juce::StringPairArray sets;
    juce::StringArray setOrder, setsAt;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        // Returns the following argument and steps past it, or an empty string at the end; unknown
        // options are skipped.
        auto next = [&] { return i + 1 < args.size() ? args[++i] : juce::String(); };

        if (a == "--signal") signal = next();
        else if (a == "--in") inFile = juce::File::getCurrentWorkingDirectory().getChildFile (next());
        else if (a == "--seconds") seconds = next().getDoubleValue();
        else if (a == "--set") { const auto kv = next(); setOrder.add (kv.upToFirstOccurrenceOf ("=", false, false));
                                 // The ID goes into setOrder each time it appears, while the pair
                                 // array keeps only its last value: "--set g=0.2 --set g=0.8"
                                 // applies 0.8 twice.
                                 sets.set (setOrder[setOrder.size() - 1], kv.fromFirstOccurrenceOf ("=", false, false)); }
        else if (a == "--set-at") setsAt.add (next());
        else if (a == "--tempo") { settings.withTransport = true; settings.transport.bpm = next().getDoubleValue(); }
        else if (a == "--ppq") { settings.withTransport = true; settings.transport.ppqPosition = next().getDoubleValue(); }
        else if (a == "--playing") { settings.withTransport = true; settings.transport.playing = true; }
        else if (a == "--state-in") stateIn = next();
        else if (a == "--state-out") stateOut = next();
        else if (a == "--out") outPath = next();
    }

    juce::AudioBuffer<float> input;

    if (inFile != juce::File())
    {
        if (! qvhost::readWav (inFile, input, rate))
        {
            std::cerr << "cannot read " << inFile.getFullPathName() << "\n";
            return 1;
        }

        // main prepared the plug-in at the command-line rate; it is prepared again with the rate
        // as it stands after readWav.
        p.prepare (rate, block);
    }
    else
    {
        // The length is seconds × rate samples, e.g. 2 s at 44100 Hz gives 88200.
        input = qvhost::makeSignal (signal, rate, (int) (seconds * rate));
    }

    if (stateIn.isNotEmpty())
    {
        juce::MemoryBlock state;

        if (! juce::File::getCurrentWorkingDirectory().getChildFile (stateIn).loadFileAsData (state))
        {
            std::cerr << "cannot read " << stateIn << "\n";
            return 1;
        }

        // The state is loaded before the --set values, so those override whatever it stored.
        p.setState (state);
    }

    for (auto& key : setOrder)
    {
        const auto index = findParameterIndex (key);

        if (index < 0 || index >= p.getNumParameters())
        {
            std::cerr << "unknown parameter " << key << "\n";
            return 1;
        }

        // Values are clamped to 0..1, so 1.7 becomes 1.
        p.setParameter (index, juce::jlimit (0.0f, 1.0f, sets[key].getFloatValue()));
    }

    for (auto& change : setsAt)
    {
        // "10:gain=0.3" splits into block "10", key "gain" and value 0.3; the block must be all
        // digits and the key must name a parameter.
        const auto block = change.upToFirstOccurrenceOf (":", false, false);
        const auto key = change.fromFirstOccurrenceOf (":", false, false).upToFirstOccurrenceOf ("=", false, false);
        const auto index = findParameterIndex (key);

        if (! block.containsOnly ("0123456789") || block.isEmpty() || index < 0 || index >= p.getNumParameters()
            || ! change.contains ("="))
        {
            std::cerr << "bad --set-at " << change << " (BLOCK:ID=VALUE)\n";
            return 1;
        }

        settings.changes.push_back ({ block.getIntValue(), index,
                                      juce::jlimit (0.0f, 1.0f, change.fromFirstOccurrenceOf ("=", false, false).getFloatValue()) });
    }

    const auto output = qvhost::render (p, input, rate, settings);
    const auto levels = qvhost::measure (output);
    p.pumpMessages (50);   // lets a VST3 plug-in's latency announcement reach the host

    std::cout << "latency: " << p.getLatencySamples() << " samples\n"
              << juce::String::formatted ("input:  peak %.2f dBFS  rms %.2f dBFS\n",
                                          qvhost::measure (input).peakDb[0], qvhost::measure (input).rmsDb[0])
              << juce::String::formatted ("output: peak L %.2f R %.2f dBFS  rms L %.2f R %.2f dBFS  non-finite %d\n",
                                          levels.peakDb[0], levels.peakDb[1], levels.rmsDb[0], levels.rmsDb[1], levels.nonFinite);

    const auto outFile = juce::File::getCurrentWorkingDirectory().getChildFile (outPath);

    // Levels and latency are printed before the write, so they appear even when writing fails.
    if (! qvhost::writeWav (outFile, output, rate))
    {
        std::cerr << "cannot write " << outFile.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "wrote " << outFile.getFullPathName() << "\n";

    if (stateOut.isNotEmpty())
    {
        const auto state = p.getState();
        juce::File::getCurrentWorkingDirectory().getChildFile (stateOut).replaceWithData (state.getData(), state.getSize());
        std::cout << "saved state (" << (int) state.getSize() << " bytes) to " << stateOut << "\n";
    }

    // 0 when every sample was finite and 2 otherwise; 1 is kept for argument, file and parameter
    // errors above.
    return levels.nonFinite == 0 ? 0 : 2;
}

// The checks every build of the plug-in must pass on its own platform; prints one line per check.
int runSmoke (qvhost::HostedPlugin& p, const juce::StringArray& args, double rate, int block)
{
    int failures = 0;
    // Prints each result as it comes, flushing the line, and counts each failure.
    auto check = [&failures] (bool ok, const juce::String& what)
    {
        std::cout << (ok ? "ok    " : "FAIL  ") << what << std::endl;
        failures += ok ? 0 : 1;
    };

    const auto uniqueId = qvhost::fourCharCode ("Qv29");
    check (p.getName() == "QV-Tarvex", p.getFormatName() + " name \"" + p.getName() + "\"");
    check (p.getVendor() == "QV-Plugins", "vendor \"" + p.getVendor() + "\"");
    check (p.getVersion() == "1.1.11", "version " + p.getVersion());
    check (p.getNumParameters() == QvParamTable::numParams, "parameters: " + juce::String (p.getNumParameters()));

    if (p.getFormatName() == "VST2")
        check (qvhost::vst2UniqueId (p) == uniqueId, "VST2 unique ID " + juce::String::toHexString (qvhost::vst2UniqueId (p)));

    // A wrong identity or parameter count ends the run before the state and parameter checks,
    // which rely on this plug-in's parameter table.
    if (failures > 0)
        return 1;

    juce::String stateIn, stateOut;
    juce::StringArray expects, sets;
    const auto withEditor = args.contains ("--editor");

    for (int i = 0; i + 1 < args.size(); ++i)
    {
        if (args[i] == "--state-in") stateIn = args[++i];
        else if (args[i] == "--state-out") stateOut = args[++i];
        else if (args[i] == "--expect") expects.add (args[++i]);
        else if (args[i] == "--set") sets.add (args[++i]);
    }

    if (stateIn.isNotEmpty())
    {
        juce::MemoryBlock saved;
        check (fileArgument (stateIn).loadFileAsData (saved) && ! saved.isEmpty(), "read state " + stateIn);
        // stateForFormat is handed the saved bytes, this plug-in and the four-character ID, so it
        // can adapt a state saved by a build of either format.
        p.setState (qvhost::stateForFormat (saved, p, uniqueId));
    }

    // An unknown ID counts as one failure and the run goes on, unlike render, which stops at it.
    auto forEachAssignment = [&] (const juce::StringArray& assignments, auto&& use)
    {
        for (auto& kv : assignments)
        {
            const auto key = kv.upToFirstOccurrenceOf ("=", false, false);
            const auto index = findParameterIndex (key);

            if (index < 0 || index >= p.getNumParameters())
                check (false, "parameter " + key);
            else
                use (key, index, kv.fromFirstOccurrenceOf ("=", false, false).getFloatValue());
        }
    };

    forEachAssignment (expects, [&] (const juce::String& key, int index, float expected)
    {
        const auto actual = p.getParameter (index);
        // A parameter passes when it lies within 0.0001 of the expected value.
        check (std::abs (actual - expected) < 1.0e-4f, key + " = " + juce::String (actual, 4) + ", expected " + juce::String (expected, 4));
    });

    forEachAssignment (sets, [&] (const juce::String&, int index, float value) { p.setParameter (index, value); });

    // One second of a 440 Hz sine, rendered at the given block size without a transport.
    const auto output = qvhost::render (p, qvhost::makeSignal ("sine:440", rate, (int) rate), rate, { block, false, {} });
    const auto levels = qvhost::measure (output);
    check (output.getNumChannels() == 2, "stereo output");
    check (levels.nonFinite == 0, "finite output (" + juce::String (levels.nonFinite) + " non-finite samples)");
    // Both channels must peak above -40 dBFS.
    check (levels.peakDb[0] > -40.0f && levels.peakDb[1] > -40.0f,
           juce::String::formatted ("audible output for a -6 dBFS sine: peak L %.1f R %.1f dBFS", levels.peakDb[0], levels.peakDb[1]));

    if (withEditor)
    {
        const auto bounds = p.openEditor();
        // Half a second of message handling gives the editor time to open and paint before it
        // closes.
        p.pumpMessages (500);
        p.closeEditor();
        check (! bounds.isEmpty(), "editor opened at " + juce::String (bounds.getWidth()) + " x " + juce::String (bounds.getHeight()));
    }

    if (stateOut.isNotEmpty())
    {
        const auto state = p.getState();
        check (! state.isEmpty() && fileArgument (stateOut).replaceWithData (state.getData(), state.getSize()),
               "saved state (" + juce::String ((int) state.getSize()) + " bytes) to " + stateOut);
    }

    // 1 if any check failed after the identity checks passed.
    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
   #if JUCE_LINUX || JUCE_BSD
    // JUCE readies Xlib for threads and installs its X error handlers only in a program it counts as a
    // stand-alone application. A host needs both: the plug-in runs a message thread of its own, and an
    // editor opened without a window manager meets X errors that are harmless.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
   #endif

    // The framework stays initialised for the whole of main, and is shut down when main returns.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.size() < 2)
    {
        printUsage();
        return 1;
    }

    const auto command = args[0];
    const auto file = fileArgument (args[1]);
    // From here on args holds only the options that follow the plug-in path.
    args.removeRange (0, 2);

    double rate = 44100.0;
    int block = 512;
    juce::String vst2Entry;

    // These options may appear anywhere among the others, and stay in args for the commands to
    // read too.
    for (int i = 0; i + 1 < args.size(); ++i)
    {
        if (args[i] == "--rate") rate = args[i + 1].getDoubleValue();
        if (args[i] == "--block") block = args[i + 1].getIntValue();
        if (args[i] == "--vst2-entry") vst2Entry = args[i + 1];
    }

    // bench loads its plug-ins itself, so it returns before any plug-in is loaded here.
    if (command == "bench")
        return qvhost::runBench (file, args, rate, block);

    // The plug-in reads its settings when it is created.
    const auto scratchSettings = command == "editor" ? qvhost::prepareEditorSettings (args) : juce::File();

    // The CPU measurement loads its own plug-ins, then the scratch settings folder is removed.
    if (command == "editor" && args.contains ("--cpu"))
    {
        const auto result = qvhost::runEditorCost (file, args, rate, block);
        scratchSettings.deleteRecursively();
        return result;
    }

    juce::String error;
    // A given entry point forces the VST2 loader, whatever the file's extension.
    auto plugin = vst2Entry.isNotEmpty() ? qvhost::loadVst2 (file, error, vst2Entry.toRawUTF8())
                                         : qvhost::loadPlugin (file, rate, block, error);

    if (plugin == nullptr)
    {
        std::cerr << "qvhost: " << error << "\n";
        return 1;
    }

    // Every command below starts with a plug-in prepared at the command-line rate and block size.
    plugin->prepare (rate, block);

    if (command == "info")   return runInfo (*plugin);
    if (command == "params") return runParams (*plugin);
    if (command == "render") return runRender (*plugin, args, rate, block);
    if (command == "smoke")  return runSmoke (*plugin, args, rate, block);

    if (command == "editor")
    {
        const auto result = qvhost::runEditorScreenshot (*plugin, args, findParameterIndex, rate);
        // The plug-in is destroyed before its scratch settings are removed.
        plugin.reset();
        scratchSettings.deleteRecursively();
        return result;
    }

    // An unknown command shows the usage and fails.
    printUsage();
    return 1;
}

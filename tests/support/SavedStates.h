#pragma once

// States as a host keeps them, in the plug-in's chunk form ("VC2!", the text's byte count, the state
// element on one line, a zero byte), which both builds read: every parameter at a value of its own and
// the crossover switches in a combination of the test's choosing, including ones the solo/mute
// interlock never produces (a host's automation of solos and mutes, a save before the interlock
// answered).
#include "ChainHelpers.h"

#include <array>
#include <optional>

namespace qvtest
{
// The chunk around a state text; declared replaces the byte count the chunk states.
inline juce::MemoryBlock stateChunk (const std::string& text, std::optional<juce::int32> declared = {})
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt (declared.value_or ((juce::int32) text.size()));
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The six crossover switches: the low, mid and high solo, then the low, mid and high mute.
using XoverCombination = std::array<bool, 6>;

inline const std::array<const char*, 6>& xoverSwitchIds()
{
    static const std::array<const char*, 6> ids { "xover_low_solo", "xover_mid_solo", "xover_high_solo",
                                                  "xover_low_mute", "xover_mid_mute", "xover_high_mute" };
    return ids;
}

struct SavedState
{
    juce::String name;
    std::vector<float> values;   // normalised, by parameter index
    juce::MemoryBlock chunk;
};

// The state of the given values with the switches set as given, written as the plug-in writes it.
inline SavedState savedStateOf (const juce::String& name, std::vector<float> values, const XoverCombination& switches)
{
    const auto& table = paramTable();
    SavedState s { name, std::move (values), {} };

    for (size_t k = 0; k < 6; ++k)
        s.values[(size_t) paramIndex (xoverSwitchIds()[k])] = switches[k] ? 1.0f : 0.0f;

    juce::XmlElement xml ("QVTARVEX");
    xml.setAttribute ("pluginVersion", 1.1);
    xml.setAttribute ("presetName", name);
    xml.setAttribute ("lastPresetFolder", "");
    xml.setAttribute ("moddepexp", 0);

    for (int i = 0; i < QvParamTable::numParams; ++i)
        xml.setAttribute (table.paramIds[i], (double) s.values[(size_t) i]);

    xml.createNewChildElement ("parent");
    xml.createNewChildElement ("parent");
    s.chunk = stateChunk (xml.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString());
    return s;
}

// Random values on every row (stepped rows on a step), then a sound in which the switches decide what
// is heard and which does not hang on the past: the crossover mode fully wet, no modulation depth, no
// effect, the output neither bypassed nor locked at the levels it had.
inline SavedState makeSavedState (const juce::String& name, juce::Random& r, const XoverCombination& switches)
{
    const auto& table = paramTable();
    std::vector<float> values;

    for (int i = 0; i < QvParamTable::numParams; ++i)
    {
        const auto end = table.getRangeEnd (i);
        const auto& id = table.paramIds[i];
        auto v = table.isStepped (i) ? (float) r.nextInt ((int) end + 1) / end : r.nextFloat();

        if (id.endsWith ("_mod1") || id.endsWith ("_mod2") || id.endsWith ("_m1") || id.endsWith ("_m2"))
            v = 0.5f;

        values.push_back (v);
    }

    const auto set = [&] (const char* id, float v) { values[(size_t) paramIndex (id)] = v; };
    set ("filt_mode", 0.5f);
    set ("filt_dw", 1.0f);
    set ("fx1_on", 0.0f);
    set ("fx2_on", 0.0f);
    set ("out_byp", 0.0f);
    set ("in_lock", 0.0f);
    set ("out_lock", 0.0f);
    return savedStateOf (name, std::move (values), switches);
}

// Every parameter at its default but the switches: loading it leaves a fresh instance's latency as it is.
inline SavedState defaultsWithSwitches (const juce::String& name, const XoverCombination& switches)
{
    const auto& table = paramTable();
    std::vector<float> values;

    for (int i = 0; i < QvParamTable::numParams; ++i)
        values.push_back (table.getDefault (i) / table.getRangeEnd (i));

    return savedStateOf (name, std::move (values), switches);
}

// The plug-in's state element in a chunk as the plug-in writes it; null when there is none.
inline std::unique_ptr<juce::XmlElement> stateElement (const juce::MemoryBlock& state)
{
    const std::string bytes (static_cast<const char*> (state.getData()), state.getSize());
    const auto from = bytes.find ("<QVTARVEX");

    if (from == std::string::npos)
        return {};

    const auto to = bytes.find ('\0', from);
    return juce::parseXML (juce::String::fromUTF8 (bytes.data() + from, (int) ((to == std::string::npos ? bytes.size() : to) - from)));
}

// MOD1's envelope points as a saved state holds them, (xfactor, yfactor) by point, and the envelope
// page's preset name when `name` is given; no points when the state holds no envelope.
inline std::vector<juce::Point<float>> savedEnvelopePoints (const juce::MemoryBlock& state, juce::String* name = nullptr)
{
    std::vector<juce::Point<float>> points;
    const auto xml = stateElement (state);
    const auto* mod1 = xml != nullptr ? xml->getChildByName ("parent") : nullptr;

    if (mod1 == nullptr)
        return points;

    if (name != nullptr)
        *name = mod1->getStringAttribute ("presetname");

    for (const auto* point : mod1->getChildIterator())
        points.push_back ({ (float) point->getDoubleAttribute ("xfactor"), (float) point->getDoubleAttribute ("yfactor") });

    return points;
}

// The preset name in the plug-in's saved state; empty when there is no state.
inline juce::String savedPresetName (qvhost::HostedPlugin& plugin)
{
    const auto xml = stateElement (plugin.getState());
    return xml != nullptr ? xml->getStringAttribute ("presetName") : juce::String();
}

// Runs the host's loop until the plug-in has taken in the host's latest sets: its poll answers the
// crossover switches and reports the latency before it starts the 300 ms that end in the preset's "*",
// so the mark shows that poll is over. Only for sets that change a value of a preset not yet marked.
inline bool waitForHostSetsTakenIn (qvhost::HostedPlugin& plugin, int milliseconds = 10000)
{
    return waitFor (plugin, [&plugin] { return savedPresetName (plugin).endsWith ("*"); }, milliseconds);
}

// The names of the parameters whose value differs from the state's; empty when all 610 match.
inline juce::StringArray valuesDifferingFrom (qvhost::HostedPlugin& plugin, const SavedState& state)
{
    juce::StringArray differing;

    for (int i = 0; i < QvParamTable::numParams; ++i)
        if (std::abs (plugin.getParameter (i) - state.values[(size_t) i]) > 1e-6f)
            differing.add (paramTable().paramIds[i] + " " + juce::String (plugin.getParameter (i))
                           + " (saved " + juce::String (state.values[(size_t) i]) + ")");

    return differing;
}
} // namespace qvtest

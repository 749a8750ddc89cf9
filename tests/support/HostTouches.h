#pragma once

// What a host's touch lane needs of a plug-in's edits: every value the plug-in hands over comes inside a
// touch of that parameter (begin, the value, end), as the host hears them. A host that plays a lane in
// touch or latch mode plays it back over an edit it was not told was touched.
#include "ChainHelpers.h"

#include <map>

namespace qvtest
{
// The parameters the plug-in's edits among `events` reached outside a touch of their own, and those
// whose touches it left open or ended unbegun, one line each ("" when every edit came inside one).
inline std::string editsOutsideTouches (const std::vector<qvhost::HostEvent>& events)
{
    using Kind = qvhost::HostEvent::Kind;
    std::map<int, int> open;
    std::map<int, juce::String> faults;

    const auto fault = [&] (int index, const juce::String& what)
    {
        if (faults.count (index) == 0)
            faults[index] = paramTable().paramIds[index] + ": " + what;
    };

    for (const auto& event : events)
    {
        switch (event.kind)
        {
            case Kind::gestureBegin: ++open[event.index]; break;
            case Kind::gestureEnd:
                if (open[event.index] == 0)
                    fault (event.index, "a touch ended that never began");
                else
                    --open[event.index];
                break;
            case Kind::edit:
                if (open[event.index] == 0)
                    fault (event.index, "the value " + juce::String (event.value) + " outside a touch");
                break;
            case Kind::stateChanged: break;
        }
    }

    for (const auto& [index, count] : open)
        if (count > 0)
            fault (index, "a touch left open");

    juce::StringArray lines;

    for (const auto& [index, line] : faults)
        lines.add (line);

    return lines.joinIntoString ("; ").toStdString();
}

// True when the events hold a touch and every touch begun among them has ended.
inline bool everyTouchEnded (const std::vector<qvhost::HostEvent>& events)
{
    using Kind = qvhost::HostEvent::Kind;
    std::map<int, int> open;
    bool any = false;

    for (const auto& event : events)
    {
        if (event.kind == Kind::gestureBegin)
        {
            ++open[event.index];
            any = true;
        }
        else if (event.kind == Kind::gestureEnd && open[event.index] > 0)
        {
            --open[event.index];
        }
    }

    return any && std::all_of (open.begin(), open.end(), [] (const auto& entry) { return entry.second == 0; });
}
} // namespace qvtest

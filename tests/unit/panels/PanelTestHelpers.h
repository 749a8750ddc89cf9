#pragma once

// Finding a section's controls the way a test drives them: by componentID, at any depth.
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace qvtest
{
template <typename T>
T* findById (juce::Component& root, const juce::String& id)
{
    for (auto* child : root.getChildren())
    {
        if (auto* c = dynamic_cast<T*> (child); c != nullptr && child->getComponentID() == id)
            return c;

        if (auto* inside = findById<T> (*child, id))
            return inside;
    }

    return nullptr;
}

// Every component of that class under the root, in child order, depth first.
template <typename T>
void collect (juce::Component& root, std::vector<T*>& found)
{
    for (auto* child : root.getChildren())
    {
        if (auto* c = dynamic_cast<T*> (child))
            found.push_back (c);

        collect (*child, found);
    }
}

// The straight segments of a path of lines, as (x1, y1, x2, y2).
inline std::vector<juce::Line<float>> linesOf (const juce::Path& path)
{
    std::vector<juce::Line<float>> lines;
    juce::Path::Iterator it (path);
    juce::Point<float> last;

    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            last = { it.x1, it.y1 };
        else if (it.elementType == juce::Path::Iterator::lineTo)
        {
            lines.emplace_back (last, juce::Point<float> (it.x1, it.y1));
            last = { it.x1, it.y1 };
        }
    }

    return lines;
}
} // namespace qvtest

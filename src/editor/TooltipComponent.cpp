#include "TooltipComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

TooltipComponent::TooltipComponent()
    : juce::Label ("tooltip", {})
{
    // A touch screen has no hover, so there is nothing to show.
    if (! juce::Desktop::getInstance().getMainMouseSource().isTouch())
        startTimer (tickMilliseconds);
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

juce::String TooltipComponent::getTipFor (juce::Component* component)
{
    if (auto* client = dynamic_cast<juce::TooltipClient*> (component))
        if (! component->isCurrentlyBlockedByAnotherModalComponent())
            return client->getTooltip();

    return {};
}

void TooltipComponent::followPointer (juce::Component* under)
{
    if (under == nullptr)
        pointerIsOurs = false;
    else if (under->getTopLevelComponent() == getTopLevelComponent())
        pointerIsOurs = true;
    else if (under->findParentComponentOfClass<juce::AudioProcessorEditor>() != nullptr)
        pointerIsOurs = false;

    // Otherwise a pop-up's window: it belongs to the editor the pointer came from, where it was opened.
}

void TooltipComponent::timerCallback()
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    auto* under = source.isTouch() ? nullptr : source.getComponentUnderMouse();
    followPointer (under);
    setText (pointerIsOurs ? getTipFor (under) : juce::String(), juce::dontSendNotification);
}

#pragma once

#include "QvPanelSetUp.h"

#include <functional>

// A menu that tells the user's own choice from a change of what it is bound to. A pick from its
// pop-up list, a step of the mouse wheel or of the arrow keys selects the item with a synchronous
// notice (so that an attachment writes its parameter at once) and then calls onUserPick; a selection
// set from code, as an attachment does when its parameter changes (automation, undo, a state load, a
// randomize), calls nothing. The list, the wheel and the keys behave as the framework's menu's do; the
// wheel always steps (every menu of this kind enables it). Message thread only.
class QvUserPickMenu : public QvPanelSetUp::FixedLookMenu
{
public:
    QvUserPickMenu() = default;

    // Selects the item as a pick from the list does; an item already selected or disabled is no pick.
    void choose (int itemId);

    void showPopup() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    std::function<void (int itemId)> onUserPick;

private:
    bool step (int delta);
    juce::Label& textLabel();

    float wheelTravel = 0.0f;
    juce::Label spareLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvUserPickMenu)
};

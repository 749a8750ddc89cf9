/*
 * A combo box in which only user actions reach onUserPick: a pick from the popup, an arrow key and
 * the mouse wheel all go through choose. choose selects the item synchronously and then fires the
 * callback, but only if the component still exists.
 */
#include "QvUserPickMenu.h"

void QvUserPickMenu::choose (int itemId)
{
    // Re-picking the current item, or picking a disabled one, does nothing and fires no callback.
    if (itemId == getSelectedId() || ! isItemEnabled (itemId))
        return;

    // Synchronous listeners may delete this menu, so safe is checked before the callback.
    juce::Component::SafePointer<QvUserPickMenu> safe (this);
    setSelectedId (itemId, juce::sendNotificationSync);

    if (safe != nullptr && onUserPick != nullptr)
        onUserPick (itemId);
}

bool QvUserPickMenu::step (int delta)
{
    // The walk starts next to the selection and skips disabled items, with no wrap-around. With
    // nothing selected the index is -1, so step (1) starts at item 0 and step (-1) finds nothing.
    for (int i = getSelectedItemIndex() + delta; juce::isPositiveAndBelow (i, getNumItems()); i += delta)
    {
        if (const auto id = getItemId (i); isItemEnabled (id))
        {
            choose (id);
            return true;
        }
    }

    return false;
}

juce::Label& QvUserPickMenu::textLabel()
{
    // The framework's menu keeps its text in a label child of its own, whose height sets the list's rows.
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;

    // When no label child exists, the spare label stands in at the menu's size.
    spareLabel.setSize (getWidth(), getHeight());
    return spareLabel;
}

void QvUserPickMenu::showPopup()
{
    // The framework's list, the selected item ticked, with a callback that reports the pick.
    auto menu = *getRootMenu();

    if (menu.getNumItems() > 0)
    {
        const auto selectedId = getSelectedId();

        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (auto& item = it.getItem(); item.itemID != 0)
                item.isTicked = item.itemID == selectedId;
    }
    else
    {
        // An empty list shows one disabled item carrying the no-choices text.
        menu.addItem (1, getTextWhenNoChoicesAvailable(), false, false);
    }

    auto& look = getLookAndFeel();
    menu.setLookAndFeel (&look);
    juce::Component::SafePointer<QvUserPickMenu> safe (this);

    // The callback may run after the menu has been deleted, so it captures a SafePointer.
    menu.showMenuAsync (look.getOptionsForComboBoxPopupMenu (*this, textLabel()),
                        [safe] (int result)
                        {
                            if (safe == nullptr)
                                return;

                            safe->hidePopup();

                            // A result of 0 means the popup was dismissed without a pick.
                            if (result != 0)
                                safe->choose (result);
                        });
}

bool QvUserPickMenu::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::upKey || key == juce::KeyPress::leftKey)
    {
        step (-1);
        return true;
    }

    if (key == juce::KeyPress::downKey || key == juce::KeyPress::rightKey)
    {
        step (1);
        return true;
    }

    return FixedLookMenu::keyPressed (key);
}

void QvUserPickMenu::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The default handling applies while the popup is open, for events from children, and for
    // scrolling with no vertical movement.
    if (isPopupActive() || e.eventComponent != this || wheel.deltaY == 0.0f)
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    // Each unit of deltaY is worth five steps of travel, and any leftover carries over. For
    // example, 0.3 gives 1.5: one step toward earlier items, with 0.5 kept. A positive travel
    // moves up the list.
    wheelTravel += wheel.deltaY * 5.0f;

    while (wheelTravel > 1.0f)
    {
        wheelTravel -= 1.0f;
        step (-1);
    }

    while (wheelTravel < -1.0f)
    {
        wheelTravel += 1.0f;
        step (1);
    }
}

#include "EditorRig.h"

namespace
{
using qvtest::EditorRig;
using qvtest::pumpMessages;

juce::CallOutBox* currentCallOut()
{
    return dynamic_cast<juce::CallOutBox*> (qvtest::currentModal());
}

juce::ColourSelector* selectorIn (juce::CallOutBox* box)
{
    if (box == nullptr)
        return nullptr;

    for (auto* child : box->getChildren())
        if (auto* selector = dynamic_cast<juce::ColourSelector*> (child))
            return selector;

    return nullptr;
}

// The mouse moving to a point of a component: the pointer itself (the framework asks for it whenever
// components change) and the move as the window reports it.
void moveMouseTo (juce::Component& c, juce::Point<int> local)
{
    auto* peer = c.getPeer();
    ASSERT_NE (peer, nullptr);
    juce::Desktop::setMousePosition (c.localPointToGlobal (local));
    const auto position = peer->globalToLocal (c.localPointToGlobal (local).toFloat());
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
    pumpMessages (5);
}

// How long the strip takes to show text that satisfies the check, or -1 when it does not within 1 s.
int millisecondsUntil (TooltipComponent& strip, std::function<bool (const juce::String&)> check)
{
    const auto start = juce::Time::getMillisecondCounter();

    while (juce::Time::getMillisecondCounter() - start < 1000)
    {
        if (check (strip.getText()))
            return (int) (juce::Time::getMillisecondCounter() - start);

        pumpMessages (5);
    }

    return -1;
}
} // namespace

TEST (QvColorChangeButton, SelectorOpensAtTheButtonsColourAndPublishesEveryChange)
{
    juce::Component window;
    window.setSize (200, 100);
    qvtest::showOnDesktop (window);
    QvColorChangeButton button;
    window.addAndMakeVisible (button);
    button.setBounds (10, 10, 48, 27);

    EXPECT_EQ (QvColorChangeButton::selectorFlags, 27);
    EXPECT_EQ (button.currentColour, juce::Colour (0xff121212));
    EXPECT_TRUE (button.colourValue.getValue().isVoid());

    button.clicked();
    pumpMessages (50);
    auto* box = currentCallOut();
    auto* selector = selectorIn (box);
    ASSERT_NE (selector, nullptr);
    EXPECT_EQ (selector->getName(), "background");
    EXPECT_EQ (selector->getWidth(), 300);
    EXPECT_EQ (selector->getHeight(), 400);
    EXPECT_EQ (selector->getCurrentColour(), juce::Colour (0xff121212));
    EXPECT_EQ (selector->findColour (juce::ColourSelector::backgroundColourId), juce::Colour (0x00000000));
    EXPECT_TRUE (box->getBounds().intersects (button.getScreenBounds().expanded (30)));

    // Alpha 0x80 stays; the off colour is the colour at 0x7f.
    int reports = 0;
    struct Counter : juce::Value::Listener { int& n; explicit Counter (int& c) : n (c) {} void valueChanged (juce::Value&) override { ++n; } } counter (reports);
    button.colourValue.addListener (&counter);
    selector->setCurrentColour (juce::Colour (0x80123456));
    pumpMessages (50);
    EXPECT_EQ (button.currentColour, juce::Colour (0x80123456));
    EXPECT_EQ ((juce::uint32) (int) button.colourValue.getValue(), 0x80123456u);
    EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0x80123456));
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), juce::Colour (0x7f123456));

    selector->setCurrentColour (juce::Colour (0xff00ff00));
    pumpMessages (50);
    EXPECT_EQ (reports, 2);
    button.colourValue.removeListener (&counter);

    // Other broadcasters are not colour choices.
    juce::ChangeBroadcaster other;
    button.changeListenerCallback (&other);
    EXPECT_EQ (button.currentColour, juce::Colour (0xff00ff00));
    qvtest::closeAllPopups();
}

TEST_F (EditorRig, PickingAColourRecoloursTheSectionsLiveAndIsKept)
{
    auto& e = openEditor();
    qvtest::showOnDesktop (e);
    auto& panel = *e.mainPanel;

    panel.colourButton.triggerClick();
    pumpMessages (80);
    auto* selector = selectorIn (currentCallOut());
    ASSERT_NE (selector, nullptr);
    EXPECT_EQ (selector->getCurrentColour(), juce::Colour (0xff59bed2));

    for (const juce::uint32 argb : { 0xff204080u, 0xffc03010u })
    {
        selector->setCurrentColour (juce::Colour (argb));
        pumpMessages (50);
        EXPECT_EQ (panel.baseColour, juce::Colour (argb));

        for (auto* section : panel.colouredSections())
            EXPECT_EQ (section->baseColour, juce::Colour (argb)) << section->getComponentID();

        EXPECT_EQ (panel.menuBar->baseColour, juce::Colour (0xff59bed2));
    }

    // The box goes with the editor; the chosen colour stays with the processor.
    closeEditor();
    pumpMessages (50);
    EXPECT_EQ (qvtest::currentModal(), nullptr);
    EXPECT_EQ (processor->baseColourValue.toString(), "ffc03010");
}

TEST_F (EditorRig, CallOutBoxGoesWithTheButton)
{
    for (int round = 0; round < 3; ++round)
    {
        auto& e = openEditor();
        qvtest::showOnDesktop (e);
        e.mainPanel->colourButton.clicked();
        pumpMessages (30);
        juce::Component::SafePointer<juce::ColourSelector> selector (selectorIn (currentCallOut()));
        ASSERT_NE (selector, nullptr);

        // A change already on its way when the editor closes reaches nobody; the box leaves with
        // the next turn of the message loop.
        selector->setCurrentColour (juce::Colour (0xff336699));
        closeEditor();
        pumpMessages (50);
        EXPECT_EQ (selector, nullptr);
        EXPECT_EQ (qvtest::currentModal(), nullptr);
    }
}

TEST_F (EditorRig, TheStripShowsTheTooltipUnderTheMouse)
{
    auto& e = openEditor();
    qvtest::showOnDesktop (e);
    auto& strip = e.tooltipStrip;
    const juce::String colourTip = "Color Selector  :  sets the base color of the user interface";
    ASSERT_EQ (e.mainPanel->colourButton.getTooltip(), colourTip);
    EXPECT_EQ (strip.getTimerInterval(), 123);

    // A knob-like control with a tooltip and a section without one.
    juce::Slider knob;
    knob.setTooltip ("Knob  :  turns");
    e.mainPanel->filterSection->addAndMakeVisible (knob);
    knob.setBounds (10, 10, 40, 40);

    for (int round = 0; round < 2; ++round)
    {
        moveMouseTo (e.mainPanel->colourButton, { 5, 5 });
        const auto shown = millisecondsUntil (strip, [&] (const juce::String& t) { return t == colourTip; });
        EXPECT_GE (shown, 0);   // within a second; the strip's period is checked above, not timed here

        moveMouseTo (knob, { 20, 20 });
        EXPECT_GE (millisecondsUntil (strip, [] (const juce::String& t) { return t == "Knob  :  turns"; }), 0);

        moveMouseTo (*e.mainPanel->modSection, { 2, 100 });
        const auto cleared = millisecondsUntil (strip, [] (const juce::String& t) { return t.isEmpty(); });
        EXPECT_GE (cleared, 0);
    }

    // Behind a modal alert, controls show nothing.
    e.handleMenuCommand (QvMainMenuHandler::aboutCommand);
    pumpMessages (50);
    ASSERT_NE (qvtest::currentAlert(), nullptr);
    moveMouseTo (knob, { 20, 20 });
    pumpMessages (300);
    EXPECT_TRUE (strip.getText().isEmpty());
    EXPECT_EQ (strip.getTipFor (&knob), juce::String());
    qvtest::clickAlertButton ("OK");
    EXPECT_EQ (strip.getTipFor (&knob), "Knob  :  turns");
    EXPECT_EQ (strip.getTipFor (e.mainPanel.get()), juce::String());
    EXPECT_EQ (strip.getTipFor (nullptr), juce::String());

    e.mainPanel->filterSection->removeChildComponent (&knob);
}

TEST_F (EditorRig, EachStripShowsOnlyItsOwnEditorAndThePopupsReachedFromIt)
{
    // Two instances' editors in one process share the one mouse; the second lies over the lower part of
    // the first, whose menu bar stays uncovered.
    auto& first = openEditor();
    qvtest::showOnDesktop (first);
    QvtarvexAudioProcessor otherProcessor;
    std::unique_ptr<QvtarvexAudioProcessorEditor> other (dynamic_cast<QvtarvexAudioProcessorEditor*> (otherProcessor.createEditor()));
    ASSERT_NE (other, nullptr);
    qvtest::showOnDesktop (*other);
    other->setTopLeftPosition (0, 313);

    // A pop-up window of its own, as a menu or a call-out box is, over the right of the first editor.
    juce::Component popup;
    juce::Slider popupKnob;
    popupKnob.setTooltip ("Popup  :  turns");
    popup.addAndMakeVisible (popupKnob);
    popup.setBounds (1000, 100, 60, 60);
    popupKnob.setBounds (popup.getLocalBounds());
    popup.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    popup.setVisible (true);
    pumpMessages (50);

    const juce::String colourTip = "Color Selector  :  sets the base color of the user interface";
    auto& firstStrip = first.tooltipStrip;
    auto& otherStrip = other->tooltipStrip;

    struct Step
    {
        juce::Component& target;
        const char* what;
        juce::String firstShows, otherShows;
    };

    const Step steps[] = {
        { first.mainPanel->colourButton, "the first editor's button", colourTip, {} },
        { popupKnob, "the pop-up, reached from the first editor", "Popup  :  turns", {} },
        { other->mainPanel->colourButton, "the second editor's button", {}, colourTip },
        { popupKnob, "the pop-up, reached from the second editor", {}, "Popup  :  turns" },
        { *first.mainPanel->filterSection, "the first editor's filter section", {}, {} },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        moveMouseTo (step.target, { 5, 5 });
        auto& shows = step.firstShows.isNotEmpty() ? firstStrip : otherStrip;
        EXPECT_GE (millisecondsUntil (shows, [&] (const juce::String& t) { return t == (&shows == &firstStrip ? step.firstShows : step.otherShows); }), 0);

        // Two more ticks of both strips.
        pumpMessages (2 * TooltipComponent::tickMilliseconds + 20);
        EXPECT_EQ (firstStrip.getText(), step.firstShows);
        EXPECT_EQ (otherStrip.getText(), step.otherShows);
    }

    // Over no window at all, neither shows anything.
    moveMouseTo (first.mainPanel->colourButton, { 5, 5 });
    EXPECT_GE (millisecondsUntil (firstStrip, [&] (const juce::String& t) { return t == colourTip; }), 0);
    juce::Desktop::setMousePosition ({ 1250, 1000 });
    EXPECT_GE (millisecondsUntil (firstStrip, [] (const juce::String& t) { return t.isEmpty(); }), 0);
    EXPECT_TRUE (otherStrip.getText().isEmpty());

    popup.removeFromDesktop();
    other.reset();
}

#include "EditorRig.h"
#include "panels/QvTarvex_FilterPanelMain.h"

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
    auto* window = c.getTopLevelComponent();
    ASSERT_NE (window->getPeer(), nullptr);
    qvtest::sendPointer (*window, window->getLocalPoint (&c, local).toFloat(), {});
    pumpMessages (5);
}

// The text the strip shows over a control: the filter mode shown (the main window's other sections
// with mode 0), the control's point in the window at 100 %, the text. Controls of one kind that share
// their text (the depth knobs) have one row per panel.
struct TipRow
{
    int filterMode;
    int x, y;
    const char* text;
};

const TipRow tipRows[] = {
    { 0, 891, 96, "AMP  :   sets the amp level of filter output" },
    { 0, 873, 158, "modulation depth" },
    { 0, 891, 227, "Pan  :   sets the pan position of filter output" },
    { 0, 1001, 174, "Gain :  sets the amount of boost or cut" },
    { 0, 1073, 174, "Gain :  sets the amount of boost or cut" },
    { 0, 1145, 174, "Gain :  sets the amount of boost or cut" },
    { 0, 1001, 258, "Freq  :  sets the center or turnover frequencies" },
    { 0, 1073, 258, "Freq  :  sets the center or turnover frequencies" },
    { 0, 1145, 258, "Freq  :  sets the center or turnover frequencies" },
    { 0, 1012, 71, "Power Button  :  toggles the on/off state of 3band equalizer" },
    { 0, 482, 199, "Cutoff :  sets the cutoff frequency of the filter" },
    { 0, 461, 274, "modulation depth" },
    { 0, 352, 199, "Filter output :  sets the filter output" },
    { 0, 222, 199, "Drive  :  sets the drive level" },
    { 0, 612, 199, "Reso  :  sets the resonance at the cutoff frequency" },
    { 0, 742, 199, "Offset  :  sets the frequency offset between left and right" },
    { 0, 707, 101, "Offset range  :  set the range of cutoff offset (1oct to 3oct)" },
    { 0, 347, 101, "Pre/Post  : drive before / after filter process" },
    { 0, 402, 101, "Pre/Post  : drive before / after filter process" },
    { 0, 541, 101, "CF Smooth  :  smoothen the change of filter cutoff" },
    { 0, 174, 104, "SVF Type1  :  sharp resonace curve" },
    { 0, 229, 104, "SVF Type2  :  gentle resonace curve" },
    { 0, 72, 288, "Dry /  Wet  :  sets the balance between input signal and filter output signal" },
    { 0, 52, 342, "Mod Unit Select  :  changes the modulation unit display" },
    { 0, 52, 376, "Mod Unit Select  :  changes the modulation unit display" },
    { 0, 56, 419, "Mod Engine  :  changes the active modulation engine" },
    { 0, 56, 444, "Mod Engine  :  changes the active modulation engine" },
    { 0, 56, 469, "Mod Engine  :  changes the active modulation engine" },
    { 0, 56, 494, "Mod Engine  :  changes the active modulation engine" },
    { 0, 56, 519, "Mod Engine  :  changes the active modulation engine" },
    { 0, 53, 560, "Smooth  :  sets the smoothness of modulation signal output" },
    { 0, 139, 354, "Waveform  :   selects the lfo waveform" },
    { 0, 188, 354, "Waveform  :   selects the lfo waveform" },
    { 0, 237, 354, "Waveform  :   selects the lfo waveform" },
    { 0, 286, 354, "Waveform  :   selects the lfo waveform" },
    { 0, 335, 354, "Waveform  :   selects the lfo waveform" },
    { 0, 384, 354, "Waveform  :   selects the lfo waveform" },
    { 0, 433, 354, "Waveform  :   selects the lfo waveform" },
    { 0, 482, 354, "Waveform  :   selects the lfo waveform" },
    { 0, 591, 404, "Rate  :  sets the lfo speed" },
    { 0, 712, 436, "Phase  :  sets the start postion of current selected waveform" },
    { 0, 591, 469, "Sync  :   toggles the sync state on/off,  if sync is active,  lfo speed will be synced to host tempo" },
    { 0, 841, 339, "FX Unit Select  :  changes the fx unit window" },
    { 0, 903, 339, "FX Unit Select  :  changes the fx unit window" },
    { 0, 1024, 339, "FX Unit Routing  :  changes the order of fx processing" },
    { 0, 1128, 339, "FX Unit Routing  :  changes the order of fx processing" },
    { 0, 861, 430, "FX Knob" },
    { 0, 950, 430, "FX Knob" },
    { 0, 1039, 430, "FX Knob" },
    { 0, 1128, 430, "FX Knob" },
    { 0, 1090, 537, "Mix/DryWet  :  set the mix(dry/wet) value" },
    { 0, 861, 492, "FX Button" },
    { 0, 950, 492, "FX Button" },
    { 0, 1039, 492, "FX Button" },
    { 0, 1128, 492, "FX Button" },
    { 0, 934, 537, "FX Type  :  selects the fx type" },
    { 0, 839, 537, "Power Button  :  toggles the on/off state of the fx unit" },
    { 0, 638, 630, "Level  :  adjusts the input level" },
    { 0, 533, 650, "Lock  :  toggles the lock state,  if lock is active, param values of this section will not affected by preset changes" },
    { 0, 940, 630, "Level  :  adjusts the main output level" },
    { 0, 843, 650, "Lock  :  toggles the lock state,  if lock is active, param values of this section will not affected by preset changes" },
    { 0, 1044, 610, "Limiter  :  toggles the limiter on/off stateio" },
    { 0, 1044, 648, "Bypass  :  toggles the bypass state" },
    { 0, 128, 631, "Randomize  :  randomize the parameter values of the target section" },
    { 0, 155, 631, "Clear  :  initialize the parameter values of the target section" },
    { 0, 142, 658, "Rnd Range  :  sets the randomize range of the target section" },
    { 0, 188, 631, "Randomize  :  randomize the parameter values of the target section" },
    { 0, 215, 631, "Clear  :  initialize the parameter values of the target section" },
    { 0, 202, 658, "Rnd Range  :  sets the randomize range of the target section" },
    { 0, 248, 631, "Randomize  :  randomize the parameter values of the target section" },
    { 0, 275, 631, "Clear  :  initialize the parameter values of the target section" },
    { 0, 262, 658, "Rnd Range  :  sets the randomize range of the target section" },
    { 0, 308, 631, "Randomize  :  randomize the parameter values of the target section" },
    { 0, 335, 631, "Clear  :  initialize the parameter values of the target section" },
    { 0, 322, 658, "Rnd Range  :  sets the randomize range of the target section" },
    { 0, 368, 631, "Randomize  :  randomize the parameter values of the target section" },
    { 0, 395, 631, "Clear  :  initialize the parameter values of the target section" },
    { 0, 382, 658, "Rnd Range  :  sets the randomize range of the target section" },
    { 0, 428, 631, "Randomize  :  randomize the parameter values of the target section" },
    { 0, 455, 631, "Clear  :  initialize the parameter values of the target section" },
    { 0, 442, 658, "Rnd Range  :  sets the randomize range of the target section" },
    { 0, 57, 640, "Rnd Option Button  :  toggles whether modulation depth knobs will be affected by randomize" },
    { 0, 57, 661, "Rnd Option Button  :  toggles whether fx type will be affected by randomize" },
    { 0, 386, 21, "Menu  :  opens the plugin menu" },
    { 0, 520, 21, "Preset  :  opens preset select menu" },
    { 0, 698, 21, "Save  :  overwrites current active preset" },
    { 0, 758, 21, "Save as  :  creats a preset with a new name" },
    { 0, 940, 22, "Undo  :  negates the last edit" },
    { 0, 986, 22, "Redo  :  negates the last redo" },
    { 0, 1054, 21, "Color Selector  :  sets the base color of the user interface" },
    { 1, 381, 187, "BP1  :  sets the cutoff frequency of the bandpass filter unit1" },
    { 1, 482, 187, "BP2  :  sets the cutoff frequency of the bandpass filter unit2" },
    { 1, 583, 187, "BP3  :  sets the cutoff frequency of the bandpass filter unit3" },
    { 1, 394, 259, "Mode  :  selects the filter mode" },
    { 1, 483, 259, "Mode  :  selects the filter mode" },
    { 1, 572, 259, "Mode  :  selects the filter mode" },
    { 1, 197, 187, "Reso  :  sets the resonance at the cutoff frequency" },
    { 1, 178, 250, "modulation depth" },
    { 1, 287, 187, "Spread  :  sets the cutoff frequency of the bandpass filter unit2" },
    { 1, 682, 200, "LFO  :  sets the level of modulation from the lfo to bandpass cutoff freq" },
    { 1, 772, 200, "EnvF  :  sets the level of modulation from the envelope follower to bandpass cutoff freq" },
    { 1, 245, 102, "Waveform  :  sets the waveform of the lfo" },
    { 1, 307, 102, "Rate  :  set the lfo speed" },
    { 1, 369, 102, "Phase  :  set the start points of lfo waveform" },
    { 1, 508, 102, "Attack  :   sets the attack time of the envelope follower" },
    { 1, 570, 102, "Release  :   sets the release time of the envelope follower" },
    { 1, 632, 102, "Gain  :  controls the gain level of the envelope follower output" },
    { 1, 771, 102, "Level  :  control the drive level" },
    { 1, 242, 289, "Smooth  :   controls the cutoff change smoothness" },
    { 1, 703, 103, "Drive OnOff  :   switches drive process on/off" },
    { 2, 255, 195, "Drive :  adjusts the drive level " },
    { 2, 237, 250, "modulation depth" },
    { 2, 332, 141, "Pan :  sets the panning position" },
    { 2, 178, 244, "Dry/Wet  :  controls the proportion of mix between input signals and processed signals" },
    { 2, 332, 244, "Level  :  controls the output level of this frequency band" },
    { 2, 178, 141, "Stereo Width  :  controls the stereo width ( 0 to 200% : center = 100% )" },
    { 2, 232, 285, "Mute  :  toggles the mute state" },
    { 2, 254, 285, "Solo  :  toggles the solo state" },
    { 2, 276, 285, "Bypass  :  toggles the bypass state" },
    { 2, 481, 195, "Drive :  adjusts the drive level " },
    { 2, 559, 141, "Pan :  sets the panning position" },
    { 2, 404, 244, "Dry/Wet  :  controls the proportion of mix between input signals and processed signals" },
    { 2, 559, 244, "Level  :  controls the output level of this frequency band" },
    { 2, 404, 141, "Stereo Width  :  controls the stereo width ( 0 to 200% : center = 100% )" },
    { 2, 459, 286, "Mute  :  toggles the mute state" },
    { 2, 481, 286, "Solo  :  toggles the solo state" },
    { 2, 503, 286, "Bypass  :  toggles the bypass state" },
    { 2, 709, 195, "Drive :  adjusts the drive level " },
    { 2, 786, 141, "Pan :  sets the panning position" },
    { 2, 632, 244, "Dry/Wet  :  controls the proportion of mix between input signals and processed signals" },
    { 2, 786, 244, "Level  :  controls the output level of this frequency band" },
    { 2, 632, 141, "Stereo Width  :  controls the stereo width ( 0 to 200% : center = 100% )" },
    { 2, 686, 285, "Mute  :  toggles the mute state" },
    { 2, 708, 285, "Solo  :  toggles the solo state" },
    { 2, 730, 285, "Bypass  :  toggles the bypass state" },
    { 2, 308, 80, "Cross Freq ( Low / Mid )  :  sets the crossover frequency" },
    { 2, 658, 80, "Cross Freq ( Mid / High )  :  sets the crossover frequency" },
    { 3, 313, 157, "Cutoff :  sets the cutoff frequency of the filter" },
    { 3, 292, 224, "modulation depth" },
    { 3, 198, 241, "Pan :  sets the panning position of the filter output" },
    { 3, 428, 241, "Level  :  sets the output level" },
    { 3, 428, 130, "Offset  :  sets the frequency offset between left and right" },
    { 3, 203, 138, "Reso  :  sets the resonance at the cutoff frequency" },
    { 3, 203, 165, "Drive  :  sets the drive level" },
    { 3, 203, 192, "Smooth  :  sets the smoothess of the cutoff changes" },
    { 3, 163, 108, "Filter ON/OFF  :  toggles the filter on / off states" },
    { 3, 292, 261, "Slope  :  sets the filter slope" },
    { 3, 333, 261, "Slope  :  sets the filter slope" },
    { 3, 292, 290, "Type  :  sets the filter type" },
    { 3, 333, 290, "Type  :  sets the filter type" },
    { 3, 656, 157, "Cutoff :  sets the cutoff frequency of the filter" },
    { 3, 540, 241, "Pan :  sets the panning position of the filter output" },
    { 3, 772, 241, "Level  :  sets the output level" },
    { 3, 772, 130, "Offset  :  sets the frequency offset between left and right" },
    { 3, 546, 138, "Reso  :  sets the resonance at the cutoff frequency" },
    { 3, 546, 165, "Drive  :  sets the drive level" },
    { 3, 546, 192, "Smooth  :  sets the smoothess of the cutoff changes" },
    { 3, 505, 108, "Filter ON/OFF  :  toggles the filter on / off states" },
    { 3, 635, 261, "Slope  :  sets the filter slope" },
    { 3, 676, 261, "Slope  :  sets the filter slope" },
    { 3, 635, 290, "Type  :  sets the filter type" },
    { 3, 676, 290, "Type  :  sets the filter type" },
    { 3, 432, 66, "mix balance of filter1/filter2" },
    { 4, 255, 183, "Vowel :  sets vowel frequencies" },
    { 4, 238, 240, "modulation depth" },
    { 4, 179, 245, "Pan :  sets the panning position of filter output" },
    { 4, 331, 245, "Level  :  sets the output level" },
    { 4, 329, 141, "Reso  :  sets the resonance at the cutoff frequency" },
    { 4, 334, 69, "Smooth  :  sets the smoothess of the cutoff changes" },
    { 4, 163, 112, "Power  :  toggles the on/off state of the filter unit" },
    { 4, 227, 69, "Character  :  changes the sound character" },
    { 4, 482, 183, "Vowel :  sets vowel frequencies" },
    { 4, 406, 245, "Pan :  sets the panning position of filter output" },
    { 4, 558, 245, "Level  :  sets the output level" },
    { 4, 556, 141, "Reso  :  sets the resonance at the cutoff frequency" },
    { 4, 561, 69, "Smooth  :  sets the smoothess of the cutoff changes" },
    { 4, 390, 112, "Power  :  toggles the on/off state of the filter unit" },
    { 4, 454, 69, "Character  :  changes the sound character" },
    { 4, 710, 184, "Vowel :  sets vowel frequencies" },
    { 4, 634, 245, "Pan :  sets the panning position of filter output" },
    { 4, 786, 245, "Level  :  sets the output level" },
    { 4, 785, 141, "Reso  :  sets the resonance at the cutoff frequency" },
    { 4, 790, 69, "Smooth  :  sets the smoothess of the cutoff changes" },
    { 4, 617, 112, "Power  :  toggles the on/off state of the filter unit" },
    { 4, 683, 69, "Character  :  changes the sound character" },
};

// How long the strip takes to show text that satisfies the check, or -1 when it does not within 10 s (a loaded machine).
int millisecondsUntil (TooltipComponent& strip, std::function<bool (const juce::String&)> check)
{
    const auto start = juce::Time::getMillisecondCounter();

    while (juce::Time::getMillisecondCounter() - start < 10000)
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
    ASSERT_TRUE (qvtest::waitUntil ([] { return selectorIn (currentCallOut()) != nullptr; }, 10000));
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
    EXPECT_TRUE (qvtest::waitUntil ([&] { return reports >= 1; }, 10000));   // the selector's report, then the value's
    EXPECT_EQ (button.currentColour, juce::Colour (0x80123456));
    EXPECT_EQ ((juce::uint32) (int) button.colourValue.getValue(), 0x80123456u);
    EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0x80123456));
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), juce::Colour (0x7f123456));

    selector->setCurrentColour (juce::Colour (0xff00ff00));
    EXPECT_TRUE (qvtest::waitUntil ([&] { return reports >= 2; }, 10000));
    qvtest::deliverPendingMessages();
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
    ASSERT_TRUE (qvtest::waitUntil ([] { return selectorIn (currentCallOut()) != nullptr; }, 10000));
    auto* selector = selectorIn (currentCallOut());
    ASSERT_NE (selector, nullptr);
    EXPECT_EQ (selector->getCurrentColour(), juce::Colour (0xff59bed2));

    for (const juce::uint32 argb : { 0xff204080u, 0xffc03010u })
    {
        selector->setCurrentColour (juce::Colour (argb));
        EXPECT_TRUE (qvtest::waitUntil ([&] { return panel.baseColour == juce::Colour (argb); }, 10000));

        for (auto* section : panel.colouredSections())
            EXPECT_EQ (section->baseColour, juce::Colour (argb)) << section->getComponentID();

        EXPECT_EQ (panel.menuBar->baseColour, juce::Colour (0xff59bed2));
    }

    // The box goes with the editor; the chosen colour stays with the processor.
    closeEditor();
    EXPECT_TRUE (qvtest::waitUntil ([] { return qvtest::currentModal() == nullptr; }, 10000));
    EXPECT_EQ (processor->baseColourValue.toString(), "ffc03010");
}

TEST_F (EditorRig, CallOutBoxGoesWithTheButton)
{
    for (int round = 0; round < 3; ++round)
    {
        auto& e = openEditor();
        qvtest::showOnDesktop (e);
        e.mainPanel->colourButton.clicked();
        ASSERT_TRUE (qvtest::waitUntil ([] { return selectorIn (currentCallOut()) != nullptr; }, 10000));
        juce::Component::SafePointer<juce::ColourSelector> selector (selectorIn (currentCallOut()));
        ASSERT_NE (selector, nullptr);

        // A change already on its way when the editor closes reaches nobody; the box leaves with
        // the next turn of the message loop.
        selector->setCurrentColour (juce::Colour (0xff336699));
        closeEditor();
        EXPECT_TRUE (qvtest::waitUntil ([&] { return selector == nullptr; }, 10000));
        qvtest::deliverPendingMessages();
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
        EXPECT_GE (shown, 0);   // within three seconds; the strip's period is checked above, not timed here

        moveMouseTo (knob, { 20, 20 });
        EXPECT_GE (millisecondsUntil (strip, [] (const juce::String& t) { return t == "Knob  :  turns"; }), 0);

        moveMouseTo (*e.mainPanel->modSection, { 2, 100 });
        const auto cleared = millisecondsUntil (strip, [] (const juce::String& t) { return t.isEmpty(); });
        EXPECT_GE (cleared, 0);
    }

    // Behind a modal alert, controls show nothing.
    e.handleMenuCommand (QvMainMenuHandler::aboutCommand);
    ASSERT_TRUE (qvtest::waitUntil ([] { return qvtest::currentAlert() != nullptr; }, 10000));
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

// Each control of the main sections and of every filter mode's panel, looked up where the pointer
// would be over it as the strip looks it up: its own text, not its neighbour's.
TEST_F (EditorRig, EachControlShowsItsOwnTooltipInTheStrip)
{
    auto& e = openEditor();
    qvtest::showOnDesktop (e);

    for (int mode = 0; mode < QvTarvex_FilterPanelMain::numModes; ++mode)
    {
        setParam ("filt_mode", (float) mode / 4.0f);

        // The section's poll of the mode (300 ms) notes it, and its panel shows a message later.
        auto& filter = dynamic_cast<QvTarvex_FilterPanelMain&> (*e.mainPanel->filterSection);
        ASSERT_TRUE (qvtest::waitUntil ([&] { return filter.shownMode == mode && filter.modePanel (mode).isVisible(); }, 10000));
        qvtest::deliverPendingMessages();

        for (const auto& row : tipRows)
        {
            if (row.filterMode != mode)
                continue;

            auto* under = e.getComponentAt (juce::Point<int> (row.x, row.y));
            EXPECT_EQ (e.tooltipStrip.getTipFor (under), juce::String (row.text))
                << "mode " << mode << " at " << row.x << "," << row.y;
        }
    }
}

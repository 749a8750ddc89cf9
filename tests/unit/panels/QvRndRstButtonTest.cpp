#include "WidgetRig.h"
#include "editor/QvtarvexAudioProcessorEditor.h"
#include "panels/QvRndRstButton.h"

namespace
{
using qvtest::WidgetRig;

const char* const sections[] = { "filt", "amp", "mod1", "mod2", "fx1", "fx2" };
} // namespace

TEST_F (WidgetRig, RandomizerPairsReachTheEditorsListenerByTheirIds)
{
    // Six pairs as the randomizer section builds them, wired to the real editor's listener.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    auto* listener = dynamic_cast<juce::Button::Listener*> (editor.get());
    ASSERT_NE (listener, nullptr);

    juce::OwnedArray<QvRndRstButton> pairs;
    qvtest::ClickCounter clicks;

    for (auto* section : sections)
    {
        auto* pair = pairs.add (new QvRndRstButton());
        pair->setButtonIds (juce::String ("rnd_") + section, juce::String ("clr_") + section);
        pair->addButtonListener (listener);
        pair->addButtonListener (&clicks);
        pair->addButtonListener (&clicks);   // once only
        pair->addButtonListener (nullptr);
    }

    // "C" of the third pair clears MOD1: its randomized step values go back to their defaults.
    setRaw ("m1_typ", 2.0f);
    setRaw ("m1_sseq_vl3", 0.7f);
    pairs[2]->buttons[1].triggerClick();
    EXPECT_TRUE (qvtest::waitUntil ([&] { return clicks.count == 1; }, 10000));
    EXPECT_EQ (clicks.lastId, "clr_mod1");
    EXPECT_TRUE (qvtest::waitUntil ([&] { return raw ("m1_sseq_vl3") == 0.0f; }, 10000));
    EXPECT_EQ (raw ("filt_amp"), parameter ("filt_amp").convertFrom0to1 (parameter ("filt_amp").getDefaultValue()));

    // "R" of the fifth pair randomizes FX1 only.
    const auto fx2Knob = raw ("fx2_k1");
    pairs[4]->buttons[0].triggerClick();
    EXPECT_TRUE (qvtest::waitUntil ([&] { return clicks.count == 2; }, 10000));
    EXPECT_EQ (clicks.lastId, "rnd_fx1");
    EXPECT_EQ (raw ("fx2_k1"), fx2Knob);

    pairs.clear();
    editor.reset();
}

TEST (QvRndRstButton, TextsLayoutAndColours)
{
    QvRndRstButton pair;
    EXPECT_EQ (pair.buttons[0].getButtonText(), "R");
    EXPECT_EQ (pair.buttons[1].getButtonText(), "C");
    EXPECT_EQ (pair.buttons[0].getTooltip(), "Randomize  :  randomize the parameter values of the target section");
    EXPECT_EQ (pair.buttons[1].getTooltip(), "Clear  :  initialize the parameter values of the target section");
    EXPECT_FALSE (pair.buttons[0].getClickingTogglesState());
    EXPECT_EQ (pair.buttons[1].getRadioGroupId(), 0);

    pair.setSize (40, 20);
    EXPECT_EQ (pair.buttons[0].getBounds(), juce::Rectangle<int> (1, 0, 18, 20));
    EXPECT_EQ (pair.buttons[1].getBounds(), juce::Rectangle<int> (21, 0, 18, 20));

    const juce::Colour other (0xff2a9d3c);
    pair.setBaseColour (other);

    for (auto& b : pair.buttons)
    {
        EXPECT_EQ (b.findColour (juce::TextButton::buttonOnColourId), other.brighter (0.2f));
        EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId), other.withAlpha ((juce::uint8) 0x66));
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOnId), juce::Colour (0xff2f3337).darker (0.1f));
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOffId), other.withAlpha ((juce::uint8) 0xb3));
    }
}

// The effect-type table as the effect panels will read it, and each slot's per-type control memory.
#include "FxSlotRig.h"
#include "processor/QvtarvexAudioProcessor.h"

using namespace qvtest;

// Checks the name of every type below numFxTypes, then each knob label, button kind and mix label
// for a sample of types. An out-of-range type, knob index or negative type gives an empty string.
TEST (FxTypeInfoTable, HoldsTheTypesWithTheirLabelsInTypeOrder)
{
    // The shared instance is created when the first holder appears and shared by every later
    // holder.
    const juce::SharedResourcePointer<FxTypeInfoTable> table;
    const char* names[] = { "Simple Delay", "PingPong Delay", "Reverse Delay", "M-Tap Delay", "Chorus", "Flanger", "Comb",
                            "Phaser", "Formant", "Tremolo/Pan", "Freq Shifter", "Reverb", "Compressor", "Gate",
                            "EnvShaper", "Overdrive", "Bit Crusher", "Clipper" };

    for (int t = 0; t < numFxTypes; ++t)
        EXPECT_EQ (table->getTypeName (t), names[t]) << t;

    struct Row { int type; const char* knobs[4]; const char* buttons[4]; const char* mix; };

    const Row rows[] = {
        { fxSimpleDelay,   { "Time", "L-R Offset", "FB", "Cutoff" }, { "sync", "---", "---", "lphp" }, "Mix" },
        { fxPingPongDelay, { "Ping", "Pong", "FB", "BP CF" },        { "sync", "sync", "---", "offon" }, "Mix" },
        { fxMultiTapDelay, { "Time", "TapMode", "FB", "Cutoff" },    { "sync", "sprd", "---", "lphp" }, "Mix" },
        { fxFlanger,       { "Rate", "Depth", "FB", "Cutoff" },      { "---", "width", "+-", "lphp" }, "D/W" },
        { fxTremoloPan,    { "Wave", "Rate", "Width", "Gain" },      { "---", "---", "---", "---" }, "D/W" },
        { fxFreqShifter,   { "Shift", "FB", "Gain", "---" },         { "---", "---", "---", "---" }, "D/W" },
        { fxCompressor,    { "Thresh", "Attack", "Release", "Gain" }, { "---", "---", "---", "---" }, "D/w" },
        { fxEnvShaper,     { "Attack", "Sustain", "Gain", "----" },  { "+-", "+-", "---", "---" }, "D/W" },
        { fxBitCrusher,    { "Mode", "Bit Depth", "Drive", "Cutoff" }, { "---", "---", "---", "lphp" }, "D/W" },
    };

    for (const auto& row : rows)
    {
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (table->getKnobLabel (row.type, i), row.knobs[i]) << row.type << " " << i;
            EXPECT_EQ (table->getButtonKind (row.type, i), row.buttons[i]) << row.type << " " << i;
        }

        EXPECT_EQ (table->getMixLabel (row.type), row.mix) << row.type;
    }

    // 18 is one past the last listed type, knob 4 is past the four knobs, and -1 is below every
    // type.
    EXPECT_TRUE (table->getTypeName (18).isEmpty());
    EXPECT_TRUE (table->getKnobLabel (0, 4).isEmpty());
    EXPECT_TRUE (table->getButtonKind (-1, 0).isEmpty());
    EXPECT_EQ (FxTypeInfoTable::unusedLabel, "---");
}

TEST (FxTypeInfoTable, OneTableServesEveryHolder)
{
    // A panel may take the table before any slot exists; the slots built later share it.
    const juce::SharedResourcePointer<FxTypeInfoTable> panelHolder;
    QvFxLib_FxSlotUnit fx1 (0), fx2 (1);
    // Compared by address, so both slots must hold the same object as the panel, not a copy of it.
    EXPECT_EQ (&fx1.getTypeInfo(), &panelHolder.get());
    EXPECT_EQ (&fx2.getTypeInfo(), &panelHolder.get());
}

TEST (QvFxLib_FxParamValStorage, StartsFromEachTypesDefaults)
{
    // Never prepared and never given a parameter, yet the slot already holds a record for each
    // listed type. Every button starts at 0.
    QvFxLib_FxSlotUnit slot (0);
    struct Defaults { int type; float k[4]; float mix; };

    const Defaults cases[] = {
        { 0, { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f }, { 3, { 0.5f, 0.0f, 0.5f, 0.5f }, 0.5f },
        { 6, { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f }, { 7, { 0.5f, 0.5f, 0.5f, 0.0f }, 0.5f },
        { 9, { 0.0f, 0.5f, 0.0f, 0.0f }, 1.0f }, { 11, { 0.0f, 0.5f, 0.5f, 0.0f }, 0.5f },
        { 13, { 0.5f, 0.5f, 0.5f, 0.0f }, 1.0f }, { 14, { 0.5f, 0.5f, 0.0f, 0.0f }, 1.0f },
        { 15, { 0.0f, 0.0f, 1.0f, 1.0f }, 1.0f }, { 16, { 0.0f, 1.0f, 0.0f, 1.0f }, 1.0f },
    };

    for (const auto& c : cases)
    {
        const auto& record = slot.getParamValues (c.type);

        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (record.get ((FxTypeParamValues::Field) k), c.k[k]) << c.type << " " << k;

        for (int b = 0; b < 4; ++b)
            EXPECT_EQ (record.get ((FxTypeParamValues::Field) (FxTypeParamValues::b1 + b)), 0.0f);

        EXPECT_EQ (record.get (FxTypeParamValues::mix), c.mix) << c.type;
    }
}

// A control change goes into the current type's record. Switching type leaves the old record as it
// was, and switching back makes it current again.
TEST (QvFxLib_FxParamValStorage, BringsATypesLastValuesBack)
{
    FxSlotRig rig (44100.0);
    rig.set ("typ", 3.0f);
    rig.set ("k2", 0.7f);
    rig.set ("b2", 1.0f);
    rig.set ("mix", 0.3f);
    // 5.9 selects type 5 because the value is truncated, not rounded.
    rig.set ("typ", 5.9f);   // truncated: the flanger
    rig.set ("k1", 0.2f);

    EXPECT_EQ (rig.slot.getCurrentType(), 5);

    const auto& multiTap = rig.slot.getParamValues (3);
    EXPECT_EQ (multiTap.get (FxTypeParamValues::k2), 0.7f);
    EXPECT_EQ (multiTap.get (FxTypeParamValues::b2), 1.0f);
    EXPECT_EQ (multiTap.get (FxTypeParamValues::mix), 0.3f);

    const auto& flanger = rig.slot.getParamValues (5);
    EXPECT_EQ (flanger.get (FxTypeParamValues::k1), 0.2f);
    EXPECT_EQ (flanger.get (FxTypeParamValues::k2), 0.5f);   // untouched: its default
    // Setting the flanger's k1 touches nothing else in its record, so mix keeps its default.
    EXPECT_EQ (flanger.get (FxTypeParamValues::mix), 0.5f);

    rig.set ("typ", 3.0f);
    EXPECT_EQ (rig.slot.getParamValues (rig.slot.getCurrentType()).get (FxTypeParamValues::k2), 0.7f);
}

// The same per-type recording happens through the processor's parameters, and it stays within the
// slot those ids belong to.
TEST (QvFxLib_FxParamValStorage, RecordsWhatTheProcessorsParametersSet)
{
    QvtarvexAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    auto* slot = processor.getFxSlotUnit (1);
    ASSERT_NE (slot, nullptr);

    const auto set = [&state] (const juce::String& id, float raw)
    {
        auto* p = state.getParameter (id);
        // The raw value is converted to the parameter's 0 to 1 range before it is set and
        // announced, as a host would send it.
        p->setValueNotifyingHost (p->convertTo0to1 (raw));
    };

    set ("fx2_typ", 6.0f);
    set ("fx2_k3", 0.25f);
    set ("fx2_typ", 2.0f);
    set ("fx2_k3", 0.8f);

    EXPECT_EQ (slot->getParamValues (6).get (FxTypeParamValues::k3), 0.25f);
    EXPECT_EQ (slot->getParamValues (2).get (FxTypeParamValues::k3), 0.8f);
    // Slot 0 never heard the fx2_ ids, so its type 6 record keeps the default 0.5.
    EXPECT_EQ (processor.getFxSlotUnit (0)->getParamValues (6).get (FxTypeParamValues::k3), 0.5f);
}

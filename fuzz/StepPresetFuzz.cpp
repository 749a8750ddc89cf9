// The step pages' module presets: the step LFO's (".qvstplfo", with QV_FUZZ_STEP_LFO) or the step
// sequencer's (".qvstpseq") files and their clipboard text. Their values live in modulator 1's
// parameters, which the page's panels set; modulator 1 plays them onto the cutoff. A plug-in state holds
// no tree of these pages: the page's state is what "Copy to Clipboard" writes.
#include "ModulePageRig.h"

#if QV_FUZZ_STEP_LFO
 #include "modulators_gui/QvStepLfo_Main.h"
using StepPage = QvStepLfo_Main;
constexpr float pageType = 0.25f;
constexpr int displayIndex = 1;
constexpr const char* extension = ".qvstplfo";
constexpr const char* prefix = "m1_slfo_";
#else
 #include "modulators_gui/QvStepSEQ_Main.h"
using StepPage = QvStepSEQ_Main;
constexpr float pageType = 0.5f;
constexpr int displayIndex = 2;
constexpr const char* extension = ".qvstpseq";
constexpr const char* prefix = "m1_sseq_";
#endif

namespace
{
class StepPageRig final : public qvfuzz::ModulePageRig<StepPage>
{
public:
    StepPageRig() : ModulePageRig ({ { "m1_typ", pageType }, { "svf_cf_mod1", 1.0f } }, extension)
    {
        page.bindDisplayValue (processorRig.processor.getModUnitValue (0, displayIndex));
        qvtest::deliverPendingMessages();
        takeStart();
    }

    bool hasStateTree() const override { return false; }

    juce::String pageState() override
    {
        juce::String text;
        page.createPresetText (text);
        return text;
    }

    void handOver() override { qvtest::deliverPendingMessages(); }

    void checkPage() override
    {
        for (auto* p : processorRig.processor.getParameters())
            qvfuzz::check (std::isfinite (p->getValue()) && p->getValue() >= 0.0f && p->getValue() <= 1.0f,
                           p->getName (64) + " " + juce::String (p->getValue()));
    }

    // Modulator 1's parameters of this page, which its panels set.
    juce::String engineState() override
    {
        juce::String values;
        auto& processor = processorRig.processor;

        for (int i = 0; i < QvParamTable::numParams; ++i)
            if (processor.paramIdList[i].startsWith (prefix))
                values << processor.paramIdList[i] << "=" << juce::String (processor.getParameterValue (i)) << " ";

        return values;
    }
};

StepPageRig* rig = nullptr;

void writeSeeds()
{
    rig->writePageSeeds ("start");
    juce::Random random (7);
    auto& processor = rig->processor();

    for (int round = 1; round <= 2; ++round)
    {
        for (int i = 0; i < QvParamTable::numParams; ++i)
            if (processor.paramIdList[i].startsWith (prefix))
                processor.setParameterValue (i, random.nextFloat());

        qvtest::deliverPendingMessages();
        rig->writePageSeeds ("random-" + juce::String (round));
    }

    auto words = qvfuzz::xmlWords();
    words.addArray ({ "steplfo", "stepseq", "presetname", "loadedpresetpath", "spd", "start", "size", "swing", "dir",
                      "stepratemode", "1e38", "-1e38", "nan", "inf", "-2147483648" });

    // The panels' tree and attribute names, as the page writes them.
    juce::String text;
    rig->page.createPresetText (text);

    std::function<void (const juce::XmlElement&)> addNames = [&] (const juce::XmlElement& e)
    {
        words.addIfNotAlreadyThere (e.getTagName());

        for (int a = 0; a < e.getNumAttributes(); ++a)
            words.addIfNotAlreadyThere (e.getAttributeName (a));

        for (auto* child : e.getChildIterator())
            addNames (*child);
    };

    if (auto xml = juce::parseXML (text))
        addNames (*xml);

    qvfuzz::writeDictionary (words);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    qvfuzz::prepareScratch();
    qvfuzz::initialiseJuceOnThisThread();
    rig = new StepPageRig();

    if (qvfuzz::writingSeeds())
    {
        writeSeeds();
        std::exit (0);
    }

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    rig->run (data, size);
    return 0;
}

// The multi-point envelope page's module presets (".qvmpe" files and their clipboard text) and its tree
// in a plug-in state. A page that took the input draws its curve, which hands the envelope table to
// the slot's envelope unit, and modulator 1 plays it onto the cutoff.
#include "ModulePageRig.h"
#include "engine/QvMod_MPEnv.h"
#include "modulators_gui/QvMPE_MainPanel.h"

namespace
{
class MpEnvPageRig final : public qvfuzz::ModulePageRig<QvMPE_MainPanel>
{
public:
    MpEnvPageRig()
        : ModulePageRig ({ { "m1_typ", 1.0f }, { "svf_cf_mod1", 1.0f }, { "m1_mpenv_frate", 1.0f } }, ".qvmpe")
    {
        page.setEngineUnit (processorRig.processor.getMpEnvUnit (0));
        handOver();
        takeStart();
    }

    void handOver() override
    {
        // Drawing the curve samples it into the table, which goes to the engine on the next turn of the
        // message loop. The field builds its whole curve from its own size whatever it draws into; an
        // image of one pixel leaves out only the filling of pixels, which the table never reads.
        auto& field = page.envPanel.pointsField;
        juce::Image image (juce::Image::ARGB, 1, 1, true);
        juce::Graphics g (image);
        field.paintEntireComponent (g, true);
        qvtest::deliverPendingMessages();
    }

    void checkPage() override
    {
        auto& field = page.envPanel.pointsField;
        qvfuzz::check (field.getNumPoints() >= 1 && field.getNumPoints() <= QvMPE_EnvPointsControlField::maxPoints,
                       juce::String (field.getNumPoints()) + " points");

        for (int i = 0; i < field.getNumPoints(); ++i)
        {
            const auto* p = field.getPoint (i);
            qvfuzz::check (std::isfinite (p->xfactor) && std::isfinite (p->yfactor) && p->xfactor >= -1.0f
                               && p->xfactor <= 2.0f && p->yfactor >= -1.0f && p->yfactor <= 2.0f,
                           "point " + juce::String (p->xfactor) + ", " + juce::String (p->yfactor));
        }
    }

    juce::String engineState() override
    {
        const auto text = processorRig.processor.engine->getMpEnvTableString (0);
        std::array<float, QvMod_MPEnv::tableSize> levels {};
        qvfuzz::check (QvMod_MPEnv::decodeTable (text, levels), "the engine's table does not read");

        for (auto v : levels)
            qvfuzz::check (v >= 0.0f && v <= 1.0f, "a level outside 0..1: " + juce::String (v));

        return text;
    }
};

MpEnvPageRig* rig = nullptr;

void writeSeeds()
{
    rig->writePageSeeds ("start");

    for (int i = 1; i <= 2; ++i)
    {
        rig->page.envPanel.pointsField.randomizePoints();
        rig->writePageSeeds ("random-" + juce::String (i));
    }

    auto words = qvfuzz::xmlWords();
    words.addArray ({ "parent", "poinst", "poinst1", "xfactor", "yfactor", "breakflag", "presetname", "loadedpresetpath",
                      "loopspd_free", "loopspd_sync", "syncstate", "1e38", "-1e38", "nan", "inf" });
    qvfuzz::writeDictionary (words);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    qvfuzz::prepareScratch();
    qvfuzz::initialiseJuceOnThisThread();
    rig = new MpEnvPageRig();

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

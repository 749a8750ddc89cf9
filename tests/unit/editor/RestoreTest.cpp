#include "EditorRig.h"

#include <thread>

namespace
{
using qvtest::EditorRig;
using qvtest::pumpMessages;
using Editor = QvtarvexAudioProcessorEditor;

// An envelope page's tree as the processor keeps it: points at x 0, 0.1, 0.2, ...
juce::ValueTree envelopeTree (int points)
{
    juce::ValueTree tree ("parent");
    tree.setProperty ("presetname", "drawn", nullptr);

    for (int i = 0; i < points; ++i)
        tree.appendChild (juce::ValueTree ("poinst" + juce::String (i + 1))
                              .setProperty ("xfactor", i * 0.1, nullptr)
                              .setProperty ("yfactor", 0.5, nullptr)
                              .setProperty ("breakflag", true, nullptr),
                          nullptr);

    return tree;
}

juce::String stateWithEnvelopes (const juce::String& name)
{
    QvtarvexAudioProcessor source;
    source.setPresetName (name);
    source.setModSlotTree (envelopeTree (3), 0);
    source.setModSlotTree (envelopeTree (5), 1);
    return source.getStateAsXmlString();
}

void expectEnvelopes (QvtarvexAudioProcessor& p, int points0, int points1)
{
    EXPECT_EQ (p.getModSlotTree (0).getNumChildren(), points0);
    EXPECT_EQ (p.getModSlotTree (1).getNumChildren(), points1);
    EXPECT_TRUE (p.getModSlotTree (0).isValid());
    EXPECT_TRUE (p.getModSlotTree (1).isValid());
}

// The restore notice arrives on the message thread; the menu bar's exponential-depth switch follows
// the restored flag 100 ms after it.
void expectRestoreNoticed (Editor& e)
{
    EXPECT_TRUE (qvtest::waitUntil ([&e] { return e.isTimerRunning (Editor::modDepExpTimer); }, 10000));
    EXPECT_EQ (e.getTimerInterval (Editor::modDepExpTimer), 100);
}
} // namespace

TEST_F (EditorRig, ARestoredStateIsNotUndoneByTheOpenEditor)
{
    const auto text = stateWithEnvelopes ("restored");
    const auto chunk = [&]
    {
        juce::MemoryBlock m;
        QvtarvexAudioProcessor source;
        source.setStateFromXmlString (text);
        source.getStateInformation (m);
        return m;
    }();

    struct Case { const char* name; std::function<void (EditorRig&, Editor&)> restore; };
    const Case cases[] = {
        { "host, on its own thread", [&] (EditorRig& rig, Editor&)
          {
              std::thread host ([&] { rig.processor->setStateInformation (chunk.getData(), (int) chunk.getSize()); });
              host.join();
          } },
        { "paste", [&] (EditorRig&, Editor& e)
          {
              juce::SystemClipboard::copyTextToClipboard (text);
              e.handleMenuCommand (Editor::pasteCommand);
          } },
        { "drop", [&] (EditorRig& rig, Editor& e)
          {
              const auto zip = rig.scratch.getChildFile ("dropped.zip");
              qvtest::writeZip (zip, { { "dropped.qvpreset", text } });
              e.filesDropped ({ zip.getFullPathName() }, 1, 1);
          } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& e = openEditor();
        expectEnvelopes (*processor, 0, 0);

        c.restore (*this, e);
        expectRestoreNoticed (e);
        qvtest::deliverPendingMessages();
        EXPECT_EQ (processor->getPresetName(), "restored");
        expectEnvelopes (*processor, 3, 5);

        // A tree-copy tick later, and after the editor closed, the restored envelopes stand.
        pumpMessages (2100);
        expectEnvelopes (*processor, 3, 5);
        closeEditor();
        expectEnvelopes (*processor, 3, 5);
        EXPECT_NEAR ((double) processor->getModSlotTree (0).getChild (2)["xfactor"], 0.2, 1e-6);
        EXPECT_TRUE (processor->getStateAsXmlString().contains ("presetname=\"drawn\""));
        processor.reset();
    }
}

TEST_F (EditorRig, OpeningAndClosingKeepsTheEnvelopesTheProcessorHolds)
{
    makeProcessor().setStateFromXmlString (stateWithEnvelopes ("kept"));
    expectEnvelopes (*processor, 3, 5);

    for (int i = 0; i < 3; ++i)
    {
        openEditor();
        pumpMessages (i == 0 ? 2100 : 10);
        closeEditor();
        expectEnvelopes (*processor, 3, 5);
    }
}

TEST_F (EditorRig, TheProcessorRefusesAnEditorsTreeFromBeforeARestore)
{
    auto& p = makeProcessor();
    const auto seen = p.getRestoreCount();
    EXPECT_TRUE (p.setModSlotTreeUnlessRestored (envelopeTree (2), 0, seen));
    EXPECT_EQ (p.getModSlotTree (0).getNumChildren(), 2);

    p.setStateFromXmlString (stateWithEnvelopes ("newer"));
    EXPECT_EQ (p.getRestoreCount(), seen + 1);
    EXPECT_FALSE (p.setModSlotTreeUnlessRestored (envelopeTree (7), 0, seen));
    EXPECT_FALSE (p.setModSlotTreeUnlessRestored (envelopeTree (7), 2, seen + 1));
    EXPECT_EQ (p.getModSlotTree (0).getNumChildren(), 3);
    EXPECT_TRUE (p.setModSlotTreeUnlessRestored (envelopeTree (7), 1, seen + 1));
    EXPECT_EQ (p.getModSlotTree (1).getNumChildren(), 7);

    // Refused texts are no restore.
    p.setStateFromXmlString ("<OTHER/>");
    EXPECT_FALSE (p.setStateFromXml (nullptr));
    EXPECT_EQ (p.getRestoreCount(), seen + 1);
}

TEST_F (EditorRig, ARestoreAfterTheEditorClosedReachesNoEditor)
{
    openEditor();
    closeEditor();
    processor->setStateFromXmlString (stateWithEnvelopes ("later"));
    qvtest::deliverPendingMessages();   // the restore's notice, for no editor
    EXPECT_EQ (processor->getPresetName(), "later");
}

#include "EditorRig.h"

namespace
{
using qvtest::EditorRig;
using qvtest::pumpMessages;

juce::Rectangle<int> sizeOf (const juce::Component& c)
{
    return { c.getWidth(), c.getHeight() };
}
} // namespace

TEST_F (EditorRig, OpensAtTheStoredScaleClampedToItsRange)
{
    struct Case { const char* stored; int width, height; };
    const Case cases[] = { { "0.25", 479, 284 }, { "20", 9584, 5688 }, { "1", 1198, 711 },
                           { "0.5", 599, 355 }, { "2", 2396, 1422 }, { "1.0993322", 1317, 781 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        settings.write ({ { "window_scalefactor", c.stored } });
        makeProcessor();
        auto& e = openEditor();
        EXPECT_EQ (sizeOf (e), juce::Rectangle<int> (c.width, c.height));

        // Opening stores nothing.
        pumpMessages (600);
        EXPECT_EQ (settings.read ("window_scalefactor"), c.stored);
        closeEditor();
        processor.reset();
    }
}

TEST_F (EditorRig, WithTheCornerResizerTheScaleFollowsTheWidth)
{
    auto& e = openEditor();
    ASSERT_TRUE (processor->cornerResizer);

    e.handleMenuCommand (QvMainMenuHandler::firstScaleCommand + 6);   // "110%"
    EXPECT_EQ (sizeOf (e), juce::Rectangle<int> (1317, 782));
    EXPECT_EQ (processor->scaleFactor, 1.1f);

    EXPECT_TRUE (qvtest::waitUntil ([this] { return processor->scaleFactor != 1.1f; }, 10000));
    EXPECT_EQ (processor->scaleFactor, 1317.0f / 1198.0f);
    EXPECT_NEAR (processor->scaleFactor, 1.0993322f, 1e-7f);
    EXPECT_EQ (processor->savedWindowSize, std::make_pair (1317, 782));
    EXPECT_NEAR (settings.read ("window_scalefactor").getDoubleValue(), 1.0993322, 1e-6);

    closeEditor();
    processor.reset();
    EXPECT_EQ (sizeOf (openEditor()), juce::Rectangle<int> (1317, 781));
}

TEST_F (EditorRig, WithoutTheCornerResizerOnlyTheScaleItemsStoreAScale)
{
    settings.write ({ { "resize_rightcorner", "0" } });
    auto& e = openEditor();
    EXPECT_FALSE (e.isResizable());
    EXPECT_EQ (e.resizableCorner, nullptr);

    e.handleMenuCommand (QvMainMenuHandler::firstScaleCommand + 6);
    EXPECT_EQ (sizeOf (e), juce::Rectangle<int> (1317, 782));

    // A resize from elsewhere (the host) is not stored, also once the size timer has run.
    e.setSize (1000, 593);
    EXPECT_TRUE (qvtest::waitUntil ([&e] { return ! e.isTimerRunning (QvtarvexAudioProcessorEditor::saveSizeTimer); }, 10000));
    EXPECT_EQ (processor->scaleFactor, 1.1f);

    closeEditor();
    processor.reset();
    EXPECT_EQ (sizeOf (openEditor()), juce::Rectangle<int> (1317, 782));
}

TEST_F (EditorRig, CornerResizerLimitsAndAspect)
{
    auto& e = openEditor();
    ASSERT_NE (e.resizableCorner, nullptr);
    EXPECT_TRUE (e.isResizable());

    auto* limits = e.getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 479);
    EXPECT_EQ (limits->getMinimumHeight(), 284);
    EXPECT_EQ (limits->getMaximumWidth(), 9584);
    EXPECT_EQ (limits->getMaximumHeight(), 5688);
    EXPECT_DOUBLE_EQ (limits->getFixedAspectRatio(), (double) 1.6849508f);

    // The menu item turns it off and back on, and stores the choice.
    e.handleMenuCommand (QvMainMenuHandler::cornerResizerCommand);
    EXPECT_FALSE (processor->cornerResizer);
    EXPECT_EQ (e.resizableCorner, nullptr);
    EXPECT_EQ (settings.read ("resize_rightcorner"), "0");
    e.handleMenuCommand (QvMainMenuHandler::cornerResizerCommand);
    EXPECT_NE (e.resizableCorner, nullptr);
    EXPECT_EQ (settings.read ("resize_rightcorner"), "1");
}

TEST_F (EditorRig, MainPanelFillsTheWindowAndTheStripSitsRightOfTheIcon)
{
    auto& e = openEditor();
    struct Case { int width, height; juce::Rectangle<int> strip; };
    const Case cases[] = { { 1198, 711, { 43, 685, 727, 17 } }, { 599, 355, { 20, 342, 364, 8 } } };

    for (const auto& c : cases)
    {
        e.setSize (c.width, c.height);
        EXPECT_EQ (e.mainPanel->getBounds(), juce::Rectangle<int> (c.width, c.height));
        EXPECT_EQ (e.tooltipStrip.getBounds(), c.strip);
    }

    EXPECT_EQ (e.tooltipStrip.getName(), "tooltip");
    EXPECT_TRUE (e.tooltipStrip.getText().isEmpty());
    EXPECT_EQ (&e.tooltipStrip.getLookAndFeel(), &e.tooltipLook);
    EXPECT_EQ (e.tooltipStrip.getJustificationType(), juce::Justification (juce::Justification::centredLeft));
    EXPECT_EQ (e.tooltipStrip.findColour (juce::Label::backgroundColourId), juce::Colour (0x00ffffff));
    EXPECT_EQ (e.tooltipStrip.findColour (juce::Label::textColourId), juce::Colour (0xafffffff));
    EXPECT_EQ (e.getIndexOfChildComponent (e.mainPanel.get()), 0);
    EXPECT_TRUE (e.isOpaque());
    EXPECT_TRUE (e.mainPanel->isOpaque());
}

TEST_F (EditorRig, MainLookIsTheDesktopDefaultWithTheEditorsColours)
{
    auto& e = openEditor();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &e.mainLook);

    const std::pair<int, juce::uint32> colours[] = {
        { juce::AlertWindow::backgroundColourId, 0xb0040404 },        { juce::AlertWindow::textColourId, 0xbbffffff },
        { juce::AlertWindow::outlineColourId, 0x80ffffff },           { juce::TextButton::buttonColourId, 0x0035e3c3 },
        { juce::TextButton::buttonOnColourId, 0x0035e3c3 },           { juce::TextButton::textColourOffId, 0xbbffffff },
        { juce::TextButton::textColourOnId, 0x00e9fcf8 },             { juce::PopupMenu::backgroundColourId, 0xbb000000 },
        { juce::PopupMenu::textColourId, 0xffaaaaaa },                { juce::PopupMenu::highlightedTextColourId, 0xff010101 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff9f9f9f }, { juce::BubbleComponent::backgroundColourId, 0xa0000000 },
        { juce::BubbleComponent::outlineColourId, 0x50ffffff } };

    for (const auto& [id, argb] : colours)
        EXPECT_EQ (e.mainLook.findColour (id), juce::Colour (argb)) << juce::String::toHexString (id);

    // The window itself is black wherever the main panel would not paint.
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (image);
    e.paint (g);
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (0xff000000));
}

TEST_F (EditorRig, DefaultLookIsTheNewestOpenEditorsAndTheFrameworksAfterTheLast)
{
    auto isOurs = [] { return dynamic_cast<QvCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr; };
    ASSERT_FALSE (isOurs());

    for (const bool closeFirstOpenedFirst : { true, false })
    {
        SCOPED_TRACE (closeFirstOpenedFirst ? "first opened closes first" : "last opened closes first");
        QvtarvexAudioProcessor p1, p2;
        std::unique_ptr<juce::AudioProcessorEditor> e1 (p1.createEditor());
        std::unique_ptr<juce::AudioProcessorEditor> e2 (p2.createEditor());
        auto* look1 = &dynamic_cast<QvtarvexAudioProcessorEditor&> (*e1).mainLook;
        auto* look2 = &dynamic_cast<QvtarvexAudioProcessorEditor&> (*e2).mainLook;
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), look2);

        if (closeFirstOpenedFirst)
        {
            e1.reset();
            EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), look2);
            e2.reset();
        }
        else
        {
            e2.reset();
            EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), look1);
            e1.reset();
        }

        EXPECT_FALSE (isOurs());
    }
}

TEST_F (EditorRig, ClosingWritesTheBaseColourBackAsLowerCaseHex)
{
    makeProcessor().baseColourValue = "FF59BED2";
    openEditor();
    EXPECT_EQ (editor->mainPanel->baseColour, juce::Colour (0xff59bed2));
    closeEditor();
    EXPECT_EQ (processor->baseColourValue.toString(), "ff59bed2");

    processor.reset();
    EXPECT_EQ (settings.read ("basecolor"), "ff59bed2");
}

TEST_F (EditorRig, TimersAtOpening)
{
    auto& e = openEditor();
    EXPECT_FALSE (e.isTimerRunning (QvtarvexAudioProcessorEditor::saveSizeTimer));
    EXPECT_EQ (e.getTimerInterval (QvtarvexAudioProcessorEditor::treeCopyTimer), QvtarvexAudioProcessorEditor::treeCopyIntervalMs);
    EXPECT_FALSE (e.isTimerRunning (QvtarvexAudioProcessorEditor::busyTimer));
    EXPECT_EQ (e.getTimerInterval (QvtarvexAudioProcessorEditor::meterTimer), 40);
    EXPECT_FALSE (e.isTimerRunning (QvtarvexAudioProcessorEditor::modDepExpTimer));
    EXPECT_FALSE (e.presetLoadBusy);
}

TEST_F (EditorRig, SectionButtonsRandomizeOrClearTheirSection)
{
    openEditor();

    // The processor forgets its construction's undo history 100 ms after it was made.
    ASSERT_TRUE (qvtest::waitUntil ([this] { return processor->isUndoHistorySettled(); }, 10000));

    // A parameter of each section (filter in its first mode, the LFO kind of each modulator slot,
    // the first knob of each effect slot).
    struct Case { const char* suffix; int paramIndex; };
    const Case cases[] = { { "filt", 2 }, { "mod1", 197 }, { "mod2", 382 }, { "fx1", 570 }, { "fx2", 581 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.suffix);
        processor->setParameterValue (c.paramIndex, 0.123f);
        click (juce::String ("rnd_") + c.suffix);
        EXPECT_GT (std::abs (processor->getParameterValue (c.paramIndex) - 0.123f), 1e-6f);

        processor->setParameterValue (c.paramIndex, 0.123f);
        click (juce::String ("clr_") + c.suffix);
        EXPECT_FLOAT_EQ (processor->getParameterValue (c.paramIndex), processor->getDefaultValue (c.paramIndex));
    }
}

TEST_F (EditorRig, AmpSectionTouchesItsDepthsOnlyWithTheOption)
{
    openEditor();
    const juce::StringArray main { "filt_amp", "filt_pan" };
    const juce::StringArray depths { "filt_amp_m1", "filt_amp_m2", "filt_pan_m1", "filt_pan_m2" };

    for (const bool option : { false, true })
    {
        SCOPED_TRACE (option ? "rndopt_m on" : "rndopt_m off");
        setParam ("rndopt_m", option ? 1.0f : 0.0f);

        for (auto& id : main)   setParam (id, 0.123f);
        for (auto& id : depths) setParam (id, 0.123f);

        click ("rnd_amp");

        for (auto& id : main)
            EXPECT_GT (std::abs (param (id) - 0.123f), 1e-6f) << id;

        for (auto& id : depths)
            EXPECT_EQ (std::abs (param (id) - 0.123f) > 1e-6f, option) << id;

        click ("clr_amp");
        EXPECT_FLOAT_EQ (param ("filt_amp"), 1.0f);
        EXPECT_FLOAT_EQ (param ("filt_pan"), 0.5f);

        for (auto& id : depths)
            EXPECT_FLOAT_EQ (param (id), option ? 0.5f : 0.123f) << id;
    }
}

TEST_F (EditorRig, UndoAndRedoButtons)
{
    openEditor();
    ASSERT_TRUE (qvtest::waitUntil ([this] { return processor->isUndoHistorySettled(); }, 10000));
    const int index = processor->paramIdList.indexOf ("filt_dw");
    const auto before = processor->getParameterValue (index);

    processor->beginNewTransaction();
    processor->setParameterValue (index, 0.25f);
    click ("undo");
    EXPECT_FLOAT_EQ (processor->getParameterValue (index), before);
    click ("redo");
    EXPECT_FLOAT_EQ (processor->getParameterValue (index), 0.25f);

    // Unknown IDs and buttons without one do nothing.
    click ("nothing");
    click ({});
    EXPECT_FLOAT_EQ (processor->getParameterValue (index), 0.25f);
}

TEST_F (EditorRig, DropsLoadTheFirstFileWhenItsExtensionIsExactlyZip)
{
    QvtarvexAudioProcessor source;
    source.setPresetName ("dropped");
    const auto state = source.createStateXml()->toString();

    for (auto name : { "a.zip", "b.ZIP", "c.Zip", "d.txt", "e.zip" })
        qvtest::writeZip (scratch.getChildFile (name), { { "x.qvpreset", state } });

    auto path = [this] (const char* name) { return scratch.getChildFile (name).getFullPathName(); };

    struct Case { juce::StringArray files; bool loads; };
    const Case cases[] = { { { path ("b.ZIP") }, false }, { { path ("c.Zip") }, false }, { { path ("d.txt") }, false },
                           { { scratch.getFullPathName() }, false }, { {}, false },
                           { { path ("d.txt"), path ("a.zip") }, false },
                           { { path ("a.zip"), path ("e.zip") }, true } };

    auto& e = openEditor();
    EXPECT_TRUE (e.isInterestedInFileDrag ({ path ("d.txt") }));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.files.joinIntoString (", "));
        processor->setPresetName ("before");
        processor->setLastPresetFolder ({});
        e.filesDropped (c.files, 10, 10);
        EXPECT_EQ (processor->getPresetName(), c.loads ? "dropped" : "before");
        EXPECT_EQ (processor->getLastPresetFolder(), c.loads ? path ("a.zip") : juce::String());
        EXPECT_FALSE (e.presetLoadBusy);
    }
}

TEST_F (EditorRig, MeterFeedAsksForTheNextBlockOnceOneArrived)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    ASSERT_TRUE (p.isCaptureBlockReady());
    EXPECT_EQ (p.getCapturedSampleCount(), 256);

    openEditor();
    EXPECT_TRUE (qvtest::waitUntil ([&p] { return ! p.isCaptureBlockReady(); }, 10000));

    // Nothing more is asked until the audio thread delivered.
    pumpMessages (100);
    EXPECT_FALSE (p.isCaptureBlockReady());
    p.processBlock (buffer, midi);
    EXPECT_TRUE (p.isCaptureBlockReady());
    EXPECT_TRUE (qvtest::waitUntil ([&p] { return ! p.isCaptureBlockReady(); }, 10000));
}

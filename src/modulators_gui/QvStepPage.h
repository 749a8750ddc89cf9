#pragma once

#include "QvStepLfo_PresetMenuHandler.h"
#include "QvStepLfo_WaveSelectPanel.h"
#include "QvStepPageOps.h"
#include "editor/QvLayoutMath.h"
#include "qvModulator_GuiCommon.h"

// What the step sequencer's and the step LFO's pages share: a page is its module's preset handler
// (constructed first, so that the editing panels it owns exist before the page's component does and
// outlive it), then the page base. It adds the wave selection above the grid and does the work behind
// the strip's buttons and the lock row through QvStepPageOps; the two pages add their parameter IDs
// and their layouts.
template <typename Handler>
class QvStepPage : public Handler,
                   public qvModulator_GuiCommon
{
public:
    QvStepPage()
    {
        random.setSeedRandomly();
        QvStepPageOps::build (parts());
    }

    ~QvStepPage() override
    {
        cancelPendingUpdate();
        QvStepPageOps::release (parts());
    }

    void paint (juce::Graphics& g) override { g.fillAll (colour0); }

    void bindDisplayValue (juce::Value value) override { this->stepPanel.bindRunningStepValue (value); }
    void setPresetFolder (juce::String folder) override { this->presetFolder = folder; }
    juce::String getPresetFolder() override { return this->presetFolder; }

    void refreshColours() override
    {
        cancelPendingUpdate();
        triggerAsyncUpdate();
    }

    void handleAsyncUpdate() override { QvStepPageOps::passBaseColour (parts(), baseColour); }

    void sliderValueChanged (juce::Slider* slider) override
    {
        const auto id = slider->getComponentID();

        if (id == "stepstart" || id == "stepsize")
            QvStepPageOps::showActiveRange (parts());
    }

    void buttonClicked (juce::Button* button) override { QvStepPageOps::buttonClicked (parts(), *button, random); }

    QvStepLfo_WaveSelectPanel waveSelectPanel;
    juce::Random random;
    juce::Rectangle<float> waveSelectArea;
    juce::Rectangle<int> gridArea, lockArea, onOffArea, stripArea;

protected:
    static constexpr bool isStepLfo = std::is_same_v<Handler, QvStepLfo_PresetMenuHandler>;

    QvStepPageParts parts()
    {
        QvStepLfo_StepRatePanel* rateRow = nullptr;

        if constexpr (isStepLfo)
            rateRow = &this->ratePanel;

        return { *this, *this, waveSelectPanel, this->stepPanel, this->lockPanel, rateRow, this->onOffPanel,
                 this->controlPanel, isStepLfo };
    }

    // The rows from the top: the wave selection, then the grid down to gridBottomShare of the height.
    void layoutTop (float gridBottomShare)
    {
        using QvLayoutMath::trunc;
        const auto w = (float) getWidth(), h = (float) getHeight();
        waveSelectArea = { 0.009f * w, 0.03f * h, w - 2.0f * 0.009f * w, 0.09f * h };

        const auto t = trunc (0.09f * h + 0.03f * h + (float) juce::jmax (1, trunc (0.05f * h)));
        gridArea = QvLayoutMath::rect (juce::roundToInt (0.009f * w), t, juce::roundToInt (w - 2.0f * 0.009f * w),
                                       trunc (gridBottomShare * h) - t);
    }

    // The strip along the bottom, from the right edge's share stripRight of the width.
    void layoutStrip (int stripRight)
    {
        using QvLayoutMath::trunc;
        const auto w = (float) getWidth(), h = (float) getHeight();
        const auto stripX = trunc (0.015f * w);
        stripArea = QvStepPageOps::downTo (stripX, rowsBottom() + juce::jmax (1, trunc (0.015f * h)), stripRight - stripX,
                                           trunc (0.975f * h));
    }

    // The top of the strip's band: the rows end above it.
    int rowsBottom() const { return getHeight() - QvLayoutMath::trunc (0.15f * (float) getHeight()); }

    void placeChildren()
    {
        waveSelectPanel.setBounds (waveSelectArea.toNearestInt());
        this->stepPanel.setBounds (gridArea);
        this->lockPanel.setBounds (lockArea);
        this->onOffPanel.setBounds (onOffArea);
        this->controlPanel.setBounds (stripArea);
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepPage)
};

/*
 * Builds and lays out the editor's top-level panel. The constructor creates six sections and the
 * menu bar as owned children, sets up the colour button and info icon, and applies the stored base
 * colour. updateLayout derives every area and separator line from the current size, resized places
 * the children in those areas, and paint draws the background, separators, header and icon. A
 * colour chosen on the button flows through valueChanged into applyColours, which hands it down to
 * the sections. The remaining methods forward calls to the modulation, effects, level and menu
 * sections, and do nothing or return a default when that section is null.
 */
#include "QvTarvex_GuiMain.h"
#include "QvCLAF_Base.h"
#include "QvLayoutMath.h"
#include "panels/QvTarvex_FilterPanelMain.h"

namespace
{
using QvLayoutMath::rect;
using QvLayoutMath::trunc;

// A filled circle with a lower-case i cut out of it.
constexpr const char* infoIconSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 512 512\">"
    "<path fill=\"#ffffff\" fill-rule=\"evenodd\" d=\"M256 16A240 240 0 1 0 256 496A240 240 0 1 0 256 16Z"
    "M256 104A38 38 0 1 1 256 180A38 38 0 1 1 256 104Z M222 214H290V408H222Z\"/></svg>";

// Builds an open two-point path, used for the separator strokes in paint.
juce::Path line (float x1, float y1, float x2, float y2)
{
    juce::Path p;
    p.startNewSubPath (x1, y1);
    p.lineTo (x2, y2);
    return p;
}
} // namespace

// The id serves as both component ID and name. The unique_ptr is handed back so that the caller's
// member owns the child while it is shown.
template <typename Section>
std::unique_ptr<Section> QvTarvex_GuiMain::addSection (std::unique_ptr<Section> section, const juce::String& id)
{
    section->setComponentID (id);
    section->setName (id);
    addAndMakeVisible (*section);
    return section;
}

QvTarvex_GuiMain::QvTarvex_GuiMain (juce::AudioProcessorValueTreeState& parameterState,
                                    juce::Slider::Listener* sliderListener, juce::Button::Listener* buttonListener,
                                    juce::Value presetName, const juce::String& baseColourText, bool modDepExp)
{
    // The sections are created in this order, and the destructor resets them in the reverse order.
    filterSection = addSection (std::make_unique<QvTarvex_FilterPanelMain> (parameterState), "filter");
    modSection = addSection (std::make_unique<QvTarvex_ModPanelMain> (parameterState), "modulation");
    fxSection = addSection (std::make_unique<QvTarvex_FxPanelMain> (parameterState), "effects");
    inputPanel = addSection (std::make_unique<QvTarvex_InputPanel> (parameterState), "input");
    outputPanel = addSection (std::make_unique<QvTarvex_OutputPanel> (parameterState), "output");
    randomizer = addSection (std::make_unique<QvTarvex_RandomizerPanel> (parameterState, sliderListener, buttonListener),
                             "randomizer");
    menuBar = addSection (std::make_unique<QvPluginMenuPanel> (buttonListener, presetName), "menubar");

    // This must come after menuBar is created, because setModDepExpState does nothing while
    // menuBar is null.
    setModDepExpState (modDepExp);

    addAndMakeVisible (colourButton);
    colourButton.setLookAndFeel (&colourButtonLook);
    colourButton.setTooltip ("Color Selector  :  sets the base color of the user interface");

    // colourValue shares the button's colourValue, so this panel's valueChanged runs whenever the
    // button changes it.
    colourValue.referTo (colourButton.colourValue);
    colourValue.addListener (this);

    infoIcon = juce::Drawable::createFromSVG (*juce::parseXML (infoIconSvg));
    // The icon's white fill is recoloured to a light grey.
    infoIcon->replaceColour (juce::Colours::white, juce::Colour (0xffdddddd));

    // The stored text is read as hexadecimal, non-digits skipped and the last eight digits kept.
    const juce::Colour colour ((juce::uint32) ("0x" + baseColourText).getHexValue32());
    // baseColour is stored before applyColours below, so the sections receive the stored colour on
    // the first pass.
    baseColour = colour;
    colourButton.showColour (colour);

    applyColours();
    // paint fills every pixel with black first, which allows the component to be marked opaque.
    setOpaque (true);
}

QvTarvex_GuiMain::~QvTarvex_GuiMain()
{
    // Queued colour updates and the Value listener are dropped first, so no recolouring runs while
    // the children are being removed.
    cancelPendingUpdate();
    colourValue.removeListener (this);
    // The button is given no look, so it holds no pointer to colourButtonLook during destruction.
    colourButton.setLookAndFeel (nullptr);

    // The sections go in the reverse order of their making.
    menuBar.reset();
    randomizer.reset();
    outputPanel.reset();
    inputPanel.reset();
    fxSection.reset();
    modSection.reset();
    filterSection.reset();
}

void QvTarvex_GuiMain::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));

    g.setColour (colour2);
    // The rounded content area is laid over the black fill, which leaves a black margin around it
    // and beneath the header.
    g.fillRoundedRectangle (contentArea.toFloat(), 1.0f);

    g.setColour (colour0);
    const juce::PathStrokeType frameLine (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const juce::PathStrokeType bottomLine (1.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    g.strokePath (middleSeparator, frameLine);
    g.strokePath (modFxSeparator, frameLine);
    g.strokePath (bottomSeparators, bottomLine);

    g.setColour (colour1);
    // The header font height truncates 61% of the header height to whole points: a header 23 high
    // gives 14.
    g.setFont (QvCLAF_Base::pointHeightFont ("Black", (float) trunc (0.61f * (float) headerArea.getHeight())));
    g.drawFittedText ("QV-TARVEX", headerArea, juce::Justification::left, 1, 0.3f);
    g.drawFittedText ("QV-Plugins", headerArea, juce::Justification::right, 1, 0.3f);

    // The icon is drawn only if the SVG produced a drawable; it is centred in its square.
    if (infoIcon != nullptr)
        infoIcon->drawWithin (g, infoIconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void QvTarvex_GuiMain::resized()
{
    // The areas are recomputed first, so the sections receive bounds for the current size.
    updateLayout();

    auto place = [] (juce::Component* section, juce::Rectangle<int> area)
    {
        // Sections that are null are skipped; the colour button is always placed.
        if (section != nullptr)
            section->setBounds (area);
    };

    place (filterSection.get(), filterArea);
    place (modSection.get(), modArea);
    place (fxSection.get(), fxArea);
    place (inputPanel.get(), inputArea);
    place (outputPanel.get(), outputArea);
    place (randomizer.get(), randomizerArea);
    place (menuBar.get(), menuBarArea);
    colourButton.setBounds (colourButtonArea);
}

void QvTarvex_GuiMain::updateLayout()
{
    // Returns early while the local bounds are unchanged, so repeated resized calls keep the
    // cached areas and separator paths.
    if (localArea == getLocalBounds())
        return;

    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();

    const int width = getWidth(), height = getHeight();
    const auto w = (float) width, h = (float) height;

    const int a = trunc (0.005f * w);
    const int yA = trunc (0.06f * h);
    // At 1000 by 600: a = 5 and yA = 36, so the content area is (5, 36, 990, 534). Its height is
    // 600 − 36 − 30.
    contentArea = rect (a, yA, width - 2 * a, (height - yA) - trunc (0.05f * h));
    // The filter row takes the content height less 51% of the full height: 534 − 306 = 228 at 600
    // high, so it ends at y 264.
    filterArea = rect (a, yA, contentArea.getWidth(), contentArea.getHeight() - trunc (0.51f * h));

    // The header margin rounds to nearest, halves to even.
    const int g = juce::jmax (1, trunc (0.01f * h));
    const int m = juce::jmax (1, QvLayoutMath::nearest (0.013f * w));
    // At 1000 by 600: g = 6 and m = 13, which gives a header of (13, 7, 974, 23).
    headerArea = rect (m, g + 1, width - 2 * m, yA - 2 * g - 1);

    // At 1000 by 600: the inset is 146 (from 146.1), so the menu bar is 682 wide and one pixel
    // shorter at the top and at the bottom.
    const int menuInset = trunc (0.15f * (float) headerArea.getWidth());
    menuBarArea = rect (headerArea.getX() + menuInset, headerArea.getY() + 1,
                        headerArea.getWidth() - 2 * menuInset, headerArea.getHeight() - 2);
    // The width is the difference of the two truncated ends, so the right edge lands exactly on
    // trunc(0.9 w).
    colourButtonArea = rect (trunc (0.86f * w), headerArea.getY(), trunc (0.9f * w) - trunc (0.86f * w),
                             headerArea.getHeight());

    // The middle row starts one pixel below the filter row and ends at 82% of the height. At 600
    // high it runs from 265 to 492.
    const auto middle = rect (a, filterArea.getBottom() + 1, contentArea.getWidth(),
                              trunc (0.82f * h) - (filterArea.getBottom() + 1));
    const auto modCell = rect (a + 1, middle.getY() + 1, (middle.getWidth() - 2) - trunc (0.33f * w), middle.getHeight() - 2);
    // fxCell runs from the mod cell's right edge to the filter row's right edge, so the two cells
    // fill the row. At 1000 wide, modCell is 658 wide and fxCell 331.
    const auto fxCell = rect (modCell.getRight(), middle.getY() + 1, filterArea.getRight() - modCell.getRight(),
                              middle.getHeight() - 2);
    modArea = QvLayoutMath::inset (modCell, 2);
    fxArea = QvLayoutMath::inset (fxCell, 2);

    const auto bottom = rect (a, middle.getBottom(), contentArea.getWidth(), contentArea.getBottom() - middle.getBottom());
    const auto bw = (float) bottom.getWidth();
    // The bottom row splits into roughly 40%, 26% and 34%. The output cell takes whatever is left,
    // so rounding never leaves a gap: at 990 wide the cells are 396, 257 and 337.
    const auto rndCell = rect (a, bottom.getY(), bottom.getWidth() - trunc (0.6f * bw), bottom.getHeight());
    const auto inCell = rect (rndCell.getRight(), bottom.getY(), trunc (0.26f * bw), bottom.getHeight());
    const auto outCell = rect (inCell.getRight(), bottom.getY(), bottom.getRight() - inCell.getRight(), bottom.getHeight());
    randomizerArea = QvLayoutMath::inset (rndCell, 2);
    inputArea = QvLayoutMath::inset (inCell, 2);
    outputArea = QvLayoutMath::inset (outCell, 2);

    const int stripTop = trunc (0.964f * h);
    const int s = trunc (0.988f * h) - stripTop;
    // The icon is a square one pixel inside a strip between 96.4% and 98.8% of the height. At 600
    // high the strip is 14 pixels, so the icon is 12 by 12 at (12, 579).
    infoIconArea = rect (trunc (0.011f * w) + 1, stripTop + 1, s - 2, s - 2);

    // A horizontal line under the middle row, a vertical line between mod and effects, and two
    // verticals between the bottom cells. The two verticals share one path.
    middleSeparator = line ((float) middle.getX(), (float) middle.getBottom(), (float) middle.getRight(), (float) middle.getBottom());
    modFxSeparator = line ((float) modCell.getRight(), (float) middle.getY(), (float) modCell.getRight(), (float) middle.getBottom());
    bottomSeparators = line ((float) rndCell.getRight(), (float) bottom.getY(), (float) rndCell.getRight(), (float) bottom.getBottom());
    bottomSeparators.addPath (line ((float) inCell.getRight(), (float) bottom.getY(), (float) inCell.getRight(), (float) bottom.getBottom()));
}

void QvTarvex_GuiMain::applyColours()
{
    // Null sections are skipped. The menu bar is not in this list, so it never receives the base
    // colour.
    for (auto* section : colouredSections())
        if (section != nullptr)
            section->setBaseColour (baseColour);

    repaint();
}

std::array<QvTarvex_GuiCommon*, 6> QvTarvex_GuiMain::colouredSections() const
{
    // A fixed set of six pointers in creation order; entries may be null.
    return { filterSection.get(), modSection.get(), fxSection.get(), inputPanel.get(), outputPanel.get(), randomizer.get() };
}

void QvTarvex_GuiMain::valueChanged (juce::Value&)
{
    // The colour is read from the button's currentColour rather than from the Value. A queued
    // async update is cancelled, because applyColours runs right here.
    baseColour = colourButton.currentColour;
    cancelPendingUpdate();
    applyColours();
}

void QvTarvex_GuiMain::handleAsyncUpdate()
{
    // Runs the same recolouring as a button change, but later on the message loop, once an update
    // has been queued.
    applyColours();
}

void QvTarvex_GuiMain::setFxSlot (int unit, QvFxLib_FxSlotUnit* slot)
{
    // The call is forwarded only while the effects section exists.
    if (fxSection != nullptr)
        fxSection->setUnitPanelFxSlot (unit, slot);
}

bool QvTarvex_GuiMain::hasModUnitPanel (int slot) const
{
    // True only when the modulation section exists and holds a unit panel for that slot.
    return modSection != nullptr && modSection->getUnitPanel (slot) != nullptr;
}

bool QvTarvex_GuiMain::hasBuiltEnvelopePage (int slot) const
{
    return modSection != nullptr && modSection->hasBuiltEnvelopePage (slot);
}

bool QvTarvex_GuiMain::hasEnvelopePage (int slot) const
{
    return modSection != nullptr && modSection->hasEnvelopePage (slot);
}

juce::String QvTarvex_GuiMain::getModPresetFolder (int kind) const
{
    return modSection != nullptr ? modSection->getModPresetFolder (kind) : juce::String();
}

void QvTarvex_GuiMain::setModPresetFolder (int kind, const juce::String& folder)
{
    if (modSection != nullptr)
        modSection->setModPresetFolder (kind, folder);
}

void QvTarvex_GuiMain::runMpEnvCommand (int slot, int command)
{
    if (modSection != nullptr)
        modSection->runMpEnvCommand (slot, command);
}

void QvTarvex_GuiMain::setModSlotTree (int slot, const juce::ValueTree& tree)
{
    if (modSection != nullptr)
        modSection->setModSlotTree (slot, tree);
}

bool QvTarvex_GuiMain::takeModSlotTreeChange (int slot)
{
    return modSection != nullptr && modSection->takeModSlotTreeChange (slot);
}

juce::ValueTree QvTarvex_GuiMain::getModSlotTree (int slot)
{
    // Without a modulation section, the fallbackTree member is returned instead.
    return modSection != nullptr ? modSection->getModSlotTree (slot) : fallbackTree;
}

void QvTarvex_GuiMain::setMpEnvUnit (int slot, QvMod_MPEnv* unit)
{
    if (modSection != nullptr)
        modSection->setMpEnvUnit (slot, unit);
}

void QvTarvex_GuiMain::bindLfoDisplay (juce::Value value, int slot)
{
    if (modSection != nullptr)
        modSection->bindLfoDisplay (value, slot);
}

void QvTarvex_GuiMain::bindModUnitValue (juce::Value value, int slot, int page)
{
    if (modSection != nullptr)
        modSection->bindModUnitValue (value, slot, page);
}

void QvTarvex_GuiMain::setModDepExpState (bool on)
{
    if (menuBar != nullptr)
        menuBar->setModDepExpState (on);
}

void QvTarvex_GuiMain::pushMeterSamples (int channel, const float* samples, int numSamples)
{
    // Channels 0 and 1 go to the input panel and 2 and 3 to the output panel; channel % 2 picks
    // that panel's channel 0 or 1.
    QvTarvex_LevelPanelBase* panel = channel < 2 ? static_cast<QvTarvex_LevelPanelBase*> (inputPanel.get())
                                                 : static_cast<QvTarvex_LevelPanelBase*> (outputPanel.get());

    // Channels outside 0..3, negative ones included, are dropped. Channel 3, for example, reaches
    // the output panel as its channel 1.
    if (panel != nullptr && juce::isPositiveAndBelow (channel, 4))
        panel->pushMeterSamples (samples, numSamples, channel % 2);
}

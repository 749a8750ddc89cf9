/*
 * This is the control strip shared by the step pages. The constructor creates numberTree from the
 * defaults. buildSharedControls then sets up the number boxes, the speed menu, the pairs, the
 * shift arrows and the menu button. finishMenuButton and addPageListener add IDs and listeners
 * afterwards. finishMenuButton uses menuButton without a null check, so it needs
 * buildSharedControls first. resized applies the areas filled by layoutChildren and
 * layoutPairsAndArrows. writeSharedState and loadSharedState move the speed, start, size and swing
 * values between the controls and numberTree.
 */
#include "QvStepControlStrip.h"
#include "QvModulePageSetup.h"
#include "QvStepColumns.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::trunc;

// Three white bars in a 48-pixel square; the button recolours them for its normal and down images.
const char* const menuIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 512 512">)"
                                R"(<rect x="0" y="16" width="512" height="96" fill="#ffffff"/>)"
                                R"(<rect x="0" y="208" width="512" height="96" fill="#ffffff"/>)"
                                R"(<rect x="0" y="400" width="512" height="96" fill="#ffffff"/>)"
                                R"(</svg>)";
} // namespace

// There are 25 speeds at indexes 0 to 24; addItemList gives index i the id i + 1.
const juce::StringArray QvStepControlStrip::stepSpeedNames {
    "1/32", "1/16T", "1/32D", "1/16", "1/8T", "1/16D", "1/8", "1/4T", "1/8D", "1/4", "1/2T", "1/4D", "1/2",
    "1/1T", "1/2D", "1/1", "2/1T", "1/1D", "2/1", "4/1T", "2/1D", "4/1", "8/1", "16/1", "32/1"
};

// captionAreas and pairAreas are sized to the caption count, which paint and resized use as their
// index range. The tree is built at once from treeDefaults.
QvStepControlStrip::QvStepControlStrip (const juce::StringArray& captions, std::vector<TreeDefault> defaults)
    : captionAreas ((size_t) captions.size()), pairAreas ((size_t) captions.size()), pairLabels (captions),
      treeDefaults (std::move (defaults))
{
    createStateTree();
}

QvStepControlStrip::~QvStepControlStrip()
{
    // The attachments are released before the controls lose their look-and-feel pointers.
    sliderAttachments.clear();
    speedAttachment.clear();

    // Each control listed had a look set during setup, which is reset here; menuButton is not in
    // the list.
    for (auto* c : std::initializer_list<juce::Component*> { &startBox, &sizeBox, &swingBox, &shiftLeft, &shiftRight, &speedMenu })
        c->setLookAndFeel (nullptr);
}

void QvStepControlStrip::buildSharedControls()
{
    // The names "Start ", "Size " and "Swing" match the names valueText tests, so these boxes show
    // a one-based step or a percentage.
    setupNumberBox (startBox, "Start ", "stepstart", "Start  :  sets the sequencer start position");
    setupNumberBox (sizeBox, "Size ", "stepsize", "Size  :  sets the step size");
    setupNumberBox (swingBox, "Swing", "swing", "Swing  :  sets the swing depth");

    setupSpeedMenu (speedMenu);
    // Item ids start at 1, so index 6 ("1/8") has id 7.
    speedMenu.addItemList (stepSpeedNames, 1);

    QvModulePageSetup::setDarkPopupColours (menuLook);

    for (auto* pair : pairs())
        addAndMakeVisible (pair);

    setupShiftArrow (shiftLeft, "<");
    setupShiftArrow (shiftRight, ">");

    // Fitted into the button: the framework takes the icon's view-box units as its own size, so at its
    // original size the 48-pixel icon would cover the button as one block.
    menuButton = makeMenuButton ("Menu Button", juce::DrawableButton::ImageFitted);
    menuButton->setTooltip ("menu button");

    // The icon is parsed twice so the normal and down drawables are separate copies that can be
    // recoloured differently.
    auto normal = juce::parseXML (menuIconSvg);
    auto down = juce::parseXML (menuIconSvg);

    // If parsing or creation fails, the button gets no images but is still added and listened to.
    if (normal != nullptr && down != nullptr)
    {
        menuIcon = juce::Drawable::createFromSVG (*normal);
        menuIconDown = juce::Drawable::createFromSVG (*down);

        if (menuIcon != nullptr && menuIconDown != nullptr)
        {
            menuIcon->replaceColour (juce::Colours::white, juce::Colour (0xff575757));
            menuIconDown->replaceColour (juce::Colours::white, juce::Colour (0xffdddddd));
            // setImages gets a null over image, leaving only a normal and a down image.
            menuButton->setImages (menuIcon.get(), nullptr, menuIconDown.get());
        }
    }

    addAndMakeVisible (*menuButton);
    // The strip listens to the menu button itself; addPageListener can add the page as a second
    // listener.
    menuButton->addListener (this);
}

void QvStepControlStrip::finishMenuButton()
{
    // The ID "preset" and this tooltip replace the tooltip set in buildSharedControls. Both
    // background colours are made fully transparent.
    menuButton->setComponentID ("preset");
    menuButton->setTooltip ("Menu  :  opens the preset menu");
    menuButton->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (0x00000000));
    menuButton->setColour (juce::DrawableButton::backgroundColourId, juce::Colour (0x00000000));
}

void QvStepControlStrip::setupNumberBox (juce::Slider& box, const juce::String& name, const juce::String& id,
                                         const juce::String& tooltip)
{
    // The shared number-box setup comes first. The name set after it is what valueText matches on.
    QvModulePageSetup::setUpNumberBox (*this, box, numberBoxLook);
    box.setName (name);
    box.setComponentID (id);
    box.setTooltip (tooltip);
}

void QvStepControlStrip::setupSpeedMenu (juce::ComboBox& menu)
{
    QvModulePageSetup::setUpFlatMenu (*this, menu, menuLook, "Loop Speed");
    menu.setTooltip ("Speed  :  sets the running speed of the sequencer");
    menu.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00202020));
    menu.setColour (juce::ComboBox::textColourId, juce::Colour (0xffdddddd));
    menu.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff505050));
}

void QvStepControlStrip::setupShiftArrow (juce::TextButton& button, const juce::String& text)
{
    addAndMakeVisible (button);
    button.setName ("Arrow Button");
    // Each arrow uses arrowLook, which the destructor resets.
    button.setLookAndFeel (&arrowLook);
    button.setTooltip ("Shift Arrow  :  shift step values left / right");
    QvPanelSetUp::setButtonColours (button, QvModulePageSetup::lightPushColours);
    button.setButtonText (text);
}

std::unique_ptr<juce::DrawableButton> QvStepControlStrip::makeMenuButton (const juce::String& name,
                                                                          juce::DrawableButton::ButtonStyle style)
{
    auto button = std::make_unique<juce::DrawableButton> (name, style);
    // The icon is inset 3 pixels from the button's edges.
    button->setEdgeIndent (3);
    return button;
}

void QvStepControlStrip::addPageListener (juce::Button::Listener* listener)
{
    // Without buildSharedControls there is no menu button, so only the pairs and the arrows are
    // connected.
    if (menuButton != nullptr)
        menuButton->addListener (listener);

    stepWavePair.setTarget (listener, "stepval");
    stepOnOffPair.setTarget (listener, "steponoff");
    // The arrows get their component IDs here, before the page listener is added to them.
    shiftLeft.setComponentID ("arrow_left");
    shiftRight.setComponentID ("arrow_right");
    shiftLeft.addListener (listener);
    shiftRight.addListener (listener);
}

std::pair<int, int> QvStepControlStrip::getStartAndSize() const
{
    // Both values are truncated and clamped to 0..15: 7.9 gives 7, 20 gives 15, and NaN gives 0.
    return { QvStepColumns::clampToSteps (startBox.getValue()), QvStepColumns::clampToSteps (sizeBox.getValue()) };
}

void QvStepControlStrip::createStateTree()
{
    // This replaces any existing tree with a fresh one holding only the defaults.
    numberTree = juce::ValueTree ("numbsliders");

    for (const auto& d : treeDefaults)
        numberTree.setProperty (d.name, d.value, nullptr);
}

void QvStepControlStrip::writeSharedState()
{
    // An invalid tree is rebuilt from the defaults before the controls are written into it.
    if (! numberTree.isValid())
        createStateTree();

    // The speed is stored as an item index, not an item id; loadSharedState converts it back.
    numberTree.setProperty ("spd", speedMenu.getSelectedItemIndex(), nullptr);
    numberTree.setProperty ("start", startBox.getValue(), nullptr);
    numberTree.setProperty ("size", sizeBox.getValue(), nullptr);
    numberTree.setProperty ("swing", swingBox.getValue(), nullptr);
}

void QvStepControlStrip::loadSharedState (const juce::ValueTree& tree)
{
    using QvStepColumns::finiteOr;
    // With no "spd" the index is 6, whose id 7 selects "1/8". An index outside 0..24 has no item.
    // The notification is sent synchronously, so listeners react before the boxes load.
    speedMenu.setSelectedId (speedMenu.getItemId (QvStepColumns::intOf (tree.getProperty ("spd", 6))), juce::sendNotificationSync);
    // Values that are missing or not finite fall back to start 0, size 15 and swing 0. Size 15 is
    // a window of all 16 steps.
    QvModulePageSetup::loadSliderValue (startBox, finiteOr (QvStepColumns::numberOf (tree.getProperty ("start", 0)), 0.0));
    QvModulePageSetup::loadSliderValue (sizeBox, finiteOr (QvStepColumns::numberOf (tree.getProperty ("size", 15)), 15.0));
    QvModulePageSetup::loadSliderValue (swingBox, finiteOr (QvStepColumns::numberOf (tree.getProperty ("swing", 0)), 0.0));
}

juce::Rectangle<int> QvStepControlStrip::RowCursor::next (int gap, int width)
{
    // The cursor moves past the gap, returns the cell and ends after it: x = 10, gap 2, width 30
    // gives a cell at 12 and leaves x at 42.
    x += gap;
    const auto r = QvLayoutMath::rect (x, y, width, height);
    x += width;
    return r;
}

void QvStepControlStrip::layoutPairsAndArrows (int g0, int groupWidth, float colShare, int arrowGap)
{
    const auto W = getWidth(), H = getHeight();
    const auto n = (int) pairAreas.size();
    const auto cw = trunc (colShare * (float) groupWidth);
    const auto columnGap = juce::jmax (1, trunc (0.009f * (float) W));
    const auto captionHeight = H - trunc (0.55f * (float) H);
    // The columns are centred from n × cw alone. With H = 40 the caption is 40 − 22 = 18 high, and
    // the pair below it is 40 − 1 − 18 = 21 high.
    auto x = g0 + (groupWidth - n * cw) / 2;

    for (size_t i = 0; i < pairAreas.size(); ++i)
    {
        captionAreas[i] = QvLayoutMath::rect (x, 0, cw, captionHeight);
        pairAreas[i] = QvLayoutMath::rect (x, captionHeight, cw, H - 1 - captionHeight);
        // Neighbouring columns are at least one pixel apart, at 0.9% of the strip's width.
        x += cw + columnGap;
    }

    const auto a0 = g0 + groupWidth + arrowGap;
    // The arrows share the space from a0 to the last pixel. For W = 400 and a0 = 300: A = 99, each
    // arrow is 42 wide, the gap is 5, and they start at 305 and 352.
    const auto A = juce::jmax (W - a0 - 1, 0);
    const auto aw = trunc (0.43f * (float) A);
    const auto gap = juce::jmax (1, trunc (0.06f * (float) A));
    const auto leftX = juce::jmin (a0, W - 1) + (A - 2 * aw - gap) / 2;
    // The arrows are inset one pixel top and bottom, with zero height when the strip is under 3
    // pixels high.
    const auto arrowHeight = H < 3 ? 0 : H - 2;
    arrowAreas[0] = QvLayoutMath::rect (leftX, 1, aw, arrowHeight);
    arrowAreas[1] = QvLayoutMath::rect (leftX + aw + gap, 1, aw, arrowHeight);
}

void QvStepControlStrip::resized()
{
    // layoutChildren runs first so the areas applied below match the current size.
    layoutChildren();

    if (menuButton != nullptr)
        menuButton->setBounds (menuArea);

    speedMenu.setBounds (speedArea);
    startBox.setBounds (startArea);
    sizeBox.setBounds (sizeArea);
    swingBox.setBounds (swingArea);

    const auto pairList = pairs();

    // The loop stops at the shorter of the pair list and the area list.
    for (size_t i = 0; i < pairList.size() && i < pairAreas.size(); ++i)
        pairList[i]->setBounds (pairAreas[i]);

    shiftLeft.setBounds (arrowAreas[0]);
    shiftRight.setBounds (arrowAreas[1]);
}

void QvStepControlStrip::drawStripText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                                        float heightShare, int rowHeight, juce::Justification justification)
{
    // The point height is heightShare × rowHeight, truncated. The text keeps one line and may be
    // squeezed horizontally down to 10% before it is cut.
    g.setFont (juce::Font ("Medium", (float) trunc (heightShare * (float) rowHeight), juce::Font::plain));
    g.drawFittedText (text, area, justification, 1, 0.1f);
}

void QvStepControlStrip::paint (juce::Graphics& g)
{
    // Every text uses colour6: "Spd" at 80% of the row height, the texts from paintTexts, then the
    // captions at 58%, centred at the top.
    g.fillAll (colour0);
    g.setColour (colour6);
    drawStripText (g, "Spd", speedTextArea, 0.8f, rowHeight, juce::Justification::centred);
    paintTexts (g);

    for (size_t i = 0; i < captionAreas.size(); ++i)
        drawStripText (g, pairLabels[(int) i], captionAreas[i], 0.58f, rowHeight, juce::Justification::centredTop);
}

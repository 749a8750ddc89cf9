// Every knob, slider and number box of the real editor, found by walking its component tree in each
// view that shows it, driven as a hand drives it: a drag or a wheel turn past either end leaves it at
// that end, and the wheel moves a centre-snapping knob off its centre either way while a drag still
// snaps. Each check reads the parameters right after the event.
#include "EditorViews.h"

namespace
{
using qvtest::EditorRig;
using qvtest::forEachSlider;
using qvtest::pathOf;

// One notch of the wheel as the X11 peer reports it, and the share of a slider's range the framework
// moves it by for one notch (0.15 of the range per unit of wheel delta): 0.029.
constexpr float wheelNotch = 50.0f / 256.0f;
constexpr double wheelStep = 0.15 * wheelNotch;

juce::MouseEvent eventOn (juce::Component& c, juce::Point<float> position, juce::Point<float> downAt, juce::ModifierKeys mods,
                          bool dragged, juce::Time time)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, time, downAt, time, 1, dragged);
}

// The framework drops a wheel event with the time of the one before it, so each carries a time of its own.
void wheel (juce::Slider& s, float notches)
{
    static juce::int64 clock = juce::Time::currentTimeMillis();
    const auto centre = s.getLocalBounds().getCentre().toFloat();
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = notches * wheelNotch;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    s.mouseWheelMove (eventOn (s, centre, centre, {}, false, juce::Time (++clock)), details);
}

// A left-button drag of the given length (pixels) towards the slider's upper end, negative towards the
// lower. It starts where the value sits (a linear slider jumps to the pointer) and checks `after` before
// the button is released.
void drag (juce::Slider& s, float towardsTop, const std::function<void()>& after)
{
    auto start = s.getLocalBounds().getCentre().toFloat();
    auto end = start;

    if (s.isHorizontal())
    {
        start.x = s.getPositionOfValue (s.getValue());
        end.x = start.x + towardsTop;
    }
    else if (s.isVertical())
    {
        start.y = s.getPositionOfValue (s.getValue());
        end.y = start.y - towardsTop;
    }
    else
    {
        end.y = start.y - towardsTop;
    }

    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    const auto now = juce::Time::getCurrentTime();
    s.mouseDown (eventOn (s, start, start, left, false, now));
    s.mouseDrag (eventOn (s, end, start, left, true, now));
    after();
    s.mouseUp (eventOn (s, end, start, {}, true, now));
}

struct Snapshot
{
    explicit Snapshot (juce::AudioProcessor& p)
    {
        for (auto* param : p.getParameters())
            values.push_back (param->getValue());
    }

    // The parameters whose value differs from the snapshot's, by name.
    juce::String changesIn (juce::AudioProcessor& p) const
    {
        juce::StringArray changed;
        const auto& params = p.getParameters();

        for (size_t i = 0; i < values.size(); ++i)
            if (params[(int) i]->getValue() != values[i])
                changed.add (params[(int) i]->getName (64) + " " + juce::String (values[i]) + " -> "
                             + juce::String (params[(int) i]->getValue()));

        return changed.joinIntoString (", ");
    }

    std::vector<float> values;
};

// The one parameter a slider writes, found by moving it; null when it writes none.
juce::RangedAudioParameter* parameterOf (juce::AudioProcessor& p, juce::Slider& s)
{
    const auto was = s.getValue();
    const Snapshot before (p);
    s.setValue (was > 0.5 * (s.getMinimum() + s.getMaximum()) ? s.getMinimum() : s.getMaximum(), juce::sendNotificationSync);
    juce::RangedAudioParameter* found = nullptr;

    for (size_t i = 0; i < before.values.size(); ++i)
        if (p.getParameters()[(int) i]->getValue() != before.values[i])
            found = dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[(int) i]);

    s.setValue (was, juce::sendNotificationSync);
    return found;
}

bool snapsAtCentre (juce::Slider& s)
{
    const auto centre = 0.5 * (s.getMinimum() + s.getMaximum());
    return s.snapValue (centre + 0.0004 * (s.getMaximum() - s.getMinimum()), juce::Slider::absoluteDrag) == centre;
}
} // namespace

TEST_F (EditorRig, EveryControlStopsAtItsEnds)
{
    auto& e = openEditor();
    auto& p = *processor;

    forEachSlider (*this, e, [&] (juce::Slider& s)
    {
        SCOPED_TRACE (pathOf (s));

        for (const auto top : { false, true })
        {
            SCOPED_TRACE (top ? "upper end" : "lower end");
            const auto end = top ? s.getMaximum() : s.getMinimum();
            const auto outwards = top ? 1.0f : -1.0f;

            s.setValue (end, juce::sendNotificationSync);
            qvtest::deliverPendingMessages();   // whatever the move set off, before the snapshot
            const Snapshot atEnd (p);

            for (const auto pixels : { 1.0f, 10.0f })
                drag (s, outwards * pixels, [&]
                      {
                          EXPECT_EQ (s.getValue(), end) << "dragged " << pixels << " px past the end";
                          EXPECT_EQ (atEnd.changesIn (p), "") << "dragged " << pixels << " px past the end";
                      });

            for (const auto notches : { 1.0f, 3.0f })
            {
                wheel (s, outwards * notches);
                EXPECT_EQ (s.getValue(), end) << "wheeled " << notches << " past the end";
                EXPECT_EQ (atEnd.changesIn (p), "") << "wheeled " << notches << " past the end";
            }
        }
    });
}

TEST_F (EditorRig, TheWheelLeavesTheCentreWhereADragSnapsToIt)
{
    auto& e = openEditor();
    auto& p = *processor;
    int snapping = 0;

    forEachSlider (*this, e, [&] (juce::Slider& s)
    {
        if (! snapsAtCentre (s))
            return;

        SCOPED_TRACE (pathOf (s));
        ++snapping;
        auto* param = parameterOf (p, s);
        ASSERT_NE (param, nullptr);

        const auto lo = s.getMinimum(), span = s.getMaximum() - s.getMinimum();
        const auto centre = lo + 0.5 * span;
        const auto at = [&] (double proportion) { return lo + proportion * span; };
        const auto normalised = [&] (double value) { return param->convertTo0to1 ((float) value); };

        struct WheelCase
        {
            double from;
            float notches;
        };

        // From the centre either way, and from just beside it back across it: each step lands where it
        // points, never back in the centre.
        for (const auto& c : { WheelCase { 0.5, 1.0f }, WheelCase { 0.5, -1.0f }, WheelCase { 0.51, -1.0f },
                               WheelCase { 0.49, 1.0f } })
        {
            SCOPED_TRACE ("wheel " + juce::String (c.notches) + " from " + juce::String (c.from));
            s.setValue (at (c.from), juce::sendNotificationSync);
            const auto before = s.getValue();
            wheel (s, c.notches);
            const auto expected = before + (double) c.notches * wheelStep * span;
            EXPECT_NEAR (s.getValue(), expected, 1.0e-6 * span);
            EXPECT_NEAR (param->getValue(), normalised (expected), 1.0e-5);
            EXPECT_NE (param->getValue(), normalised (centre));
        }

        // Five steps up from the centre: five changes the host sees.
        s.setValue (centre, juce::sendNotificationSync);

        for (int i = 1; i <= 5; ++i)
        {
            wheel (s, 1.0f);
            EXPECT_NEAR (param->getValue(), normalised (centre + i * wheelStep * span), 1.0e-5) << "step " << i;
        }

        // A drag that ends a hair below the centre snaps onto it.
        s.setValue (at (0.49), juce::sendNotificationSync);
        const auto pixels = 0.0098f * (float) s.getMouseDragSensitivity();
        drag (s, pixels, [&]
              {
                  EXPECT_EQ (s.getValue(), centre);
                  EXPECT_EQ (param->getValue(), normalised (centre));
              });
    });

    // Pan, the input and output levels, the equaliser's knobs, the modulation depths, the follower's gain.
    EXPECT_GT (snapping, 20);
}

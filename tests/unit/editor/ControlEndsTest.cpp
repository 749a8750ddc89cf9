// Every knob, slider and number box of the real editor, found by walking its component tree in each
// view that shows it, driven as a hand drives it: a drag or a wheel turn past either end leaves it at
// that end. Each check reads the parameters right after the event.
#include "EditorViews.h"

namespace
{
using qvtest::EditorRig;
using qvtest::pumpMessages;
using qvtest::forEachSlider;
using qvtest::pathOf;

// One notch of the wheel as the X11 peer reports it.
constexpr float wheelNotch = 50.0f / 256.0f;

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
            pumpMessages (2);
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

// Opening the editor changes nothing that a host keeps. A project's state with every parameter at a
// value of its own, drawn envelopes on both modulator slots and their tables is loaded into a fresh
// instance; the editor is opened and closed three times with the message loop running between (the
// first opening long enough for the editor's two-second timers); then every parameter the host sees
// and the whole saved state are as the instance held them right after the load.
#include "support/SavedStates.h"

using namespace qvtest;

namespace
{
// The state element of a saved state: whatever a format wraps around it, one line of text ended by a
// zero byte.
// A page tree as the envelope page writes it: points by position, the module preset's name, no file.
juce::XmlElement* randomEnvelopeTree (juce::Random& r)
{
    auto* tree = new juce::XmlElement ("parent");
    const auto count = 2 + r.nextInt (8);

    for (int i = 0; i < count; ++i)
    {
        auto* point = tree->createNewChildElement ("poinst" + juce::String (i + 1));
        point->setAttribute ("xfactor", (double) ((float) (i + r.nextFloat()) / (float) count));
        point->setAttribute ("yfactor", (double) r.nextFloat());
        point->setAttribute ("breakflag", i == 0 || r.nextBool() ? 1 : 0);
    }

    tree->setAttribute ("presetname", "Env " + juce::String (r.nextInt (1000)));
    tree->setAttribute ("loadedpresetpath", "");
    return tree;
}

// Every parameter at a value of its own (stepped ones on a step), drawn envelopes on both slots; both
// slots run the envelope, and the modulation section shows MOD1 or MOD2 (by the seed), so that the
// editor builds that slot's envelope page.
std::unique_ptr<juce::XmlElement> randomProject (int seed)
{
    juce::Random r (seed);
    const auto& table = paramTable();
    auto xml = std::make_unique<juce::XmlElement> ("QVTARVEX");
    xml->setAttribute ("pluginVersion", 1.1);
    xml->setAttribute ("presetName", "Song " + juce::String (seed));
    xml->setAttribute ("lastPresetFolder", "");
    xml->setAttribute ("moddepexp", r.nextBool() ? 1 : 0);

    for (int i = 0; i < QvParamTable::numParams; ++i)
    {
        const auto end = table.getRangeEnd (i);
        auto v = table.isStepped (i) ? (float) r.nextInt ((int) end + 1) / end : r.nextFloat();

        if (table.paramIds[i] == "m1_typ" || table.paramIds[i] == "m2_typ")
            v = 1.0f;
        else if (table.paramIds[i] == "mod_modunit")
            v = (float) (seed % 2);

        xml->setAttribute (table.paramIds[i], (double) v);
    }

    xml->addChildElement (randomEnvelopeTree (r));
    xml->addChildElement (randomEnvelopeTree (r));
    return xml;
}

juce::MemoryBlock chunkOf (const juce::XmlElement& xml)
{
    return stateChunk (xml.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString());
}

// The envelope tables that the pages draw from the project's envelopes: a page samples the table its
// unit plays from the curve at every paint, so a project holds the tables its pages drew (a table at
// odds with the drawing would be drawn again). Another instance, whose editor has drawn them, gives them.
void addDrawnTables (qvhost::HostedPlugin& drawer, juce::XmlElement& project)
{
    const auto tables = [&drawer]
    {
        const auto state = stateElement (drawer.getState());
        return state != nullptr ? state->getStringAttribute ("mpenv_table1") + "/" + state->getStringAttribute ("mpenv_table2") : juce::String();
    };

    drawer.setState (chunkOf (project));
    const auto loaded = tables();
    drawer.openEditor();

    // The page shown draws its table once the editor shows; a moment more for the other's.
    EXPECT_TRUE (waitFor (drawer, [&] { return tables() != loaded; })) << "no page drew its table";
    drawer.pumpMessages (600);
    drawer.closeEditor();
    drawer.pumpMessages (100);

    if (const auto drawn = stateElement (drawer.getState()))
        for (auto* name : { "mpenv_table1", "mpenv_table2" })
            project.setAttribute (name, drawn->getStringAttribute (name));
}

// What differs between two state elements: attributes by name, then the page trees.
// Where two texts part: the place and some characters of each from a little before it.
juce::String firstDifference (const juce::String& was, const juce::String& now)
{
    int at = 0;

    while (at < was.length() && at < now.length() && was[at] == now[at])
        ++at;

    const auto from = juce::jmax (0, at - 20);
    return "at " + juce::String (at) + " of " + juce::String (was.length()) + ": ..." + was.substring (from, at + 60)
         + " -> ..." + now.substring (from, at + 60);
}

juce::StringArray differences (const juce::XmlElement& before, const juce::XmlElement& after)
{
    juce::StringArray found;

    for (int i = 0; i < before.getNumAttributes(); ++i)
    {
        const auto name = before.getAttributeName (i);
        const auto was = before.getAttributeValue (i), now = after.getStringAttribute (name, "<missing>");

        if (was != now)
            found.add (name + ": " + firstDifference (was, now));
    }

    for (int i = 0; i < after.getNumAttributes(); ++i)
        if (! before.hasAttribute (after.getAttributeName (i)))
            found.add (after.getAttributeName (i) + ": added");

    for (int slot = 0; slot < 2; ++slot)
    {
        const auto* was = before.getChildElement (slot);
        const auto* now = after.getChildElement (slot);

        const auto text = [] (const juce::XmlElement* e)
        {
            return e != nullptr ? e->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) : juce::String ("<none>");
        };

        if (was == nullptr || now == nullptr || ! was->isEquivalentTo (now, false))
            found.add ("page tree " + juce::String (slot + 1) + ": " + firstDifference (text (was), text (now)));
    }

    return found;
}

std::vector<float> hostValues (qvhost::HostedPlugin& p)
{
    std::vector<float> values;

    for (int i = 0; i < QvParamTable::numParams; ++i)
        values.push_back (p.getParameter (i));

    return values;
}
} // namespace

class EditorOpening : public EachFormat {};

TEST_P (EditorOpening, ChangesNoParameterAndNothingSaved)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X server";

    for (const int seed : { 3, 8, 21 })
    {
        SCOPED_TRACE ("seed " + juce::String (seed));
        const auto project = randomProject (seed);

        {
            auto drawer = load();
            ASSERT_NE (drawer, nullptr);
            addDrawnTables (*drawer, *project);
        }

        auto p = load();
        ASSERT_NE (p, nullptr);
        p->setState (chunkOf (*project));
        p->pumpMessages (300);

        const auto loadedValues = hostValues (*p);
        const auto loaded = stateElement (p->getState());
        ASSERT_NE (loaded, nullptr);

        for (int opening = 0; opening < 3; ++opening)
        {
            ASSERT_FALSE (p->openEditor().isEmpty());
            EXPECT_TRUE (waitForEditorShown (*p)) << "the editor never showed";
            p->pumpMessages (opening == 0 ? 2600 : 400);
            p->closeEditor();
            p->pumpMessages (200);
        }

        const auto values = hostValues (*p);
        juce::StringArray changed;

        for (int i = 0; i < QvParamTable::numParams; ++i)
            if (values[(size_t) i] != loadedValues[(size_t) i])
                changed.add (paramTable().paramIds[i] + " " + juce::String (loadedValues[(size_t) i]) + " -> " + juce::String (values[(size_t) i]));

        EXPECT_TRUE (changed.isEmpty()) << changed.joinIntoString ("\n");

        const auto saved = stateElement (p->getState());
        ASSERT_NE (saved, nullptr);
        const auto differing = differences (*loaded, *saved);
        EXPECT_TRUE (differing.isEmpty()) << differing.joinIntoString ("\n");
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, EditorOpening, ::testing::Values (Format::vst3, Format::vst2), formatName);

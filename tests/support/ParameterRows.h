#pragma once

// The list of the 610 host parameters kept in tests/data/parameter-rows.tsv, written apart from the
// code that builds the parameter table: the tests hold the table and what hosts see against it, so a
// row that changes by mistake fails a test.
#include <juce_core/juce_core.h>

#include <vector>

namespace qvtest
{
struct ParameterRow
{
    int index = 0;
    juce::String id, name;
    int rangeEnd = 0;   // 0: continuous 0..1; N: 0..N in steps of 1
    float rawDefault = 0.0f;
    bool automatable = true, meta = false;

    bool stepped() const { return rangeEnd > 0; }
    float normalisedDefault() const { return stepped() ? rawDefault / (float) rangeEnd : rawDefault; }
};

inline const std::vector<ParameterRow>& parameterRows()
{
    static const auto rows = []
    {
        std::vector<ParameterRow> list;
        const auto lines = juce::StringArray::fromLines (juce::File (QV_TEST_DATA_DIR).getChildFile ("parameter-rows.tsv").loadFileAsString());

        for (const auto& line : lines)
        {
            if (line.startsWith ("#") || line.trim().isEmpty())
                continue;

            const auto cells = juce::StringArray::fromTokens (line, "\t", {});
            jassert (cells.size() == 7);
            list.push_back ({ cells[0].getIntValue(), cells[1], cells[2], cells[3].getIntValue(), cells[4].getFloatValue(),
                              cells[5] == "1", cells[6] == "1" });
        }

        return list;
    }();

    return rows;
}
} // namespace qvtest

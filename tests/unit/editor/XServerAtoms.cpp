// The editor tests open windows on a bare X server; the atoms must exist before JUCE opens its display.
#include "support/XServerAtoms.h"

namespace
{
const bool atomsInterned = (qvtest::internWindowManagerAtoms(), true);
}

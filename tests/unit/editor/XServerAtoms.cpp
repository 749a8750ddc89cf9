// The editor tests open windows on a bare X server; the atoms must exist before JUCE opens its display.
#include "support/XServerAtoms.h"

namespace
{
const bool atomsInterned = (qvtest::internWindowManagerAtoms(), true);
}

// The connection opened above is kept on purpose, and scripts/lsan.supp names it for LeakSanitizer.
// Its memory is allocated inside the X libraries, which keep no frame pointers: only the full unwinder
// gets from there back to the function the suppression names. Read only by a sanitizer build.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" QV_LSAN_SUPPRESSIONS;
}

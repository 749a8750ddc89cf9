#pragma once

// Marks, on the thread it runs on, a parameter change that the host makes through the format wrapper:
// its automation, its own controls, a value it hands back. Such a change is the host's, not the user's,
// so it never enters the undo history. Both wrappers (compiled from patched copies) open one around each
// host-side set; the processor asks while its listener runs. Needs nothing but the language, because the
// wrappers include it ahead of the framework's modules.
namespace qv
{
class HostParameterSet
{
public:
    HostParameterSet() noexcept { ++depth(); }
    ~HostParameterSet() { --depth(); }

    HostParameterSet (const HostParameterSet&) = delete;
    HostParameterSet& operator= (const HostParameterSet&) = delete;

    static bool isRunning() noexcept { return depth() > 0; }

private:
    static int& depth() noexcept
    {
        static thread_local int count = 0;
        return count;
    }
};
} // namespace qv

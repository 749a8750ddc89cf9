#pragma once

// The latency the plug-in last reported, readable on any thread. The framework keeps its own copy in a
// plain int, written on whichever thread found the change (prepare on the host's, the poll on the
// message thread) while a host may ask for it on another; the format wrappers (compiled from patched
// copies) read this instead. Needs nothing but the language, because the wrappers include it ahead of
// the framework's modules.
namespace qv
{
class PublishedLatency
{
public:
    virtual int getPublishedLatency() const noexcept = 0;

protected:
    ~PublishedLatency() = default;
};

// The processor's latency as a host should read it: the published one where the processor has it.
template <typename Processor>
int latencyForHost (const Processor& processor)
{
    if (const auto* published = dynamic_cast<const PublishedLatency*> (&processor))
        return published->getPublishedLatency();

    return processor.getLatencySamples();
}
} // namespace qv

#pragma once

#include <cstddef>

// Counts the heap allocations made on the calling thread while a Scope is alive. The test executable
// replaces malloc and its relatives (the plug-in's operator new and JUCE's allocations end there, and a
// plug-in loaded later binds to the executable's malloc), so allocations inside the loaded plug-in are
// counted too. Other threads are never counted.
namespace qvtest::allocations
{
class Scope
{
public:
    Scope() noexcept;
    ~Scope();

    // Allocations on this thread since the scope began.
    std::size_t count() const noexcept;

private:
    std::size_t start;
};
} // namespace qvtest::allocations

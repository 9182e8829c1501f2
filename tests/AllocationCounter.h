#pragma once

#include <cstddef>

namespace velloran::test
{
/** Counts heap allocations made by the calling thread while it lives. The test executable
    replaces the C allocator's malloc family (under a sanitizer: only operator new), so
    every allocation through it is seen, JUCE's containers included. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t count() const;

private:
    std::size_t start;
};

/** False under a sanitizer, where only operator new is counted. */
bool countsMallocToo() noexcept;
} // namespace velloran::test

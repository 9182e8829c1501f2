#pragma once

#include <cstddef>

namespace velloran::test
{
/** Counts heap allocations made by the calling thread while it lives. The test executable
    replaces the global operator new, so every allocation through it is seen. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t count() const;

private:
    std::size_t start;
};
} // namespace velloran::test

#include "AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

// JUCE's containers (Array, HeapBlock, MidiBuffer) allocate with malloc and realloc, not
// operator new, so the counter sits on the C allocator itself: this executable's malloc
// family counts the call and hands it to glibc's own. Sanitizers put their own malloc in
// that place; under them only operator new is counted.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define VELLORAN_COUNT_OPERATOR_NEW_ONLY 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define VELLORAN_COUNT_OPERATOR_NEW_ONLY 1
 #endif
#endif

namespace
{
__attribute__ ((tls_model ("initial-exec"))) thread_local std::size_t allocationsOnThisThread = 0;
} // namespace

#if VELLORAN_COUNT_OPERATOR_NEW_ONLY
namespace
{
void* allocate (std::size_t size)
{
    ++allocationsOnThisThread;

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    ++allocationsOnThisThread;
    const auto align = static_cast<std::size_t> (alignment);

    if (void* p = std::aligned_alloc (align, (size + align - 1) / align * align))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
#else
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);

void* malloc (std::size_t size) noexcept
{
    ++allocationsOnThisThread;
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size) noexcept
{
    ++allocationsOnThisThread;
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size) noexcept
{
    ++allocationsOnThisThread;
    return __libc_realloc (p, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    ++allocationsOnThisThread;
    return __libc_memalign (alignment, size);
}

void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    ++allocationsOnThisThread;
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    ++allocationsOnThisThread;

    if (void* p = __libc_memalign (alignment, size))
    {
        *result = p;
        return 0;
    }

    return ENOMEM;
}
}
#endif

namespace velloran::test
{
ScopedAllocationCounter::ScopedAllocationCounter() : start (allocationsOnThisThread) {}
ScopedAllocationCounter::~ScopedAllocationCounter() = default;
std::size_t ScopedAllocationCounter::count() const { return allocationsOnThisThread - start; }

bool countsMallocToo() noexcept
{
   #if VELLORAN_COUNT_OPERATOR_NEW_ONLY
    return false;
   #else
    return true;
   #endif
}
} // namespace velloran::test

#include "AllocationCounter.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

// glibc's own entry points, which the replacements below forward to.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);
}

namespace
{
// Initial-exec thread locals of the executable: reading them never allocates.
thread_local bool armed = false;
thread_local std::size_t counted = 0;

inline void note() noexcept
{
    if (armed)
        ++counted;
}
} // namespace

extern "C"
{
void* malloc (std::size_t size)
{
    note();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    note();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    note();
    return __libc_realloc (p, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    note();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    note();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    note();
    auto* p = __libc_memalign (alignment, size);

    if (p == nullptr)
        return 12;   // ENOMEM

    *result = p;
    return 0;
}

void free (void* p)
{
    __libc_free (p);
}
}

namespace qvtest::allocations
{
Scope::Scope() noexcept : start (counted)
{
    armed = true;
}

Scope::~Scope()
{
    armed = false;
}

std::size_t Scope::count() const noexcept
{
    return counted - start;
}
} // namespace qvtest::allocations

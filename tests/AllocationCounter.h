#pragma once
// Counts the heap allocations made while counting is on, by replacing every form of the global operator new
// and delete. Include it in exactly one source file of a test program. ThreadSanitizer's runtime brings every
// form of operator new in one piece, so under it nothing is replaced and VELMOR_NO_ALLOCATION_COUNTING is
// defined: a test that counts is then not built.

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMOR_NO_ALLOCATION_COUNTING 1
#endif
#endif

#ifndef VELMOR_NO_ALLOCATION_COUNTING
namespace allocationCounter
{
inline std::atomic<bool> counting { false };
inline std::atomic<int> allocations { 0 };

inline void start()
{
    allocations = 0;
    counting = true;
}

// Stops counting and returns the number of allocations since start().
inline int stop()
{
    counting = false;
    return allocations.load();
}
} // namespace allocationCounter

void* operator new (std::size_t size)
{
    if (allocationCounter::counting.load (std::memory_order_relaxed))
        allocationCounter::allocations.fetch_add (1, std::memory_order_relaxed);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}

// The non-throwing forms allocate and count the same way, so that every form pairs with the deletes here.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return operator new (size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new (size, tag);
}
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
#endif

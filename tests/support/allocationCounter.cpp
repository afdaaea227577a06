/*
 * Replaces the global operator new and delete so that each call to new adds one to a counter
 * belonging to the calling thread. The new forms go through countedAlloc or countedAlignedAlloc,
 * and the throwing ones pass the result through orThrow; the delete forms end in release. Nothing
 * lowers the counter, so the cost of a piece of code is the difference between two readings of
 * allocationsOnThisThread() taken around it on the same thread.
 */
#include "allocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Constant-initialised and trivially destructible, so it is usable by the
// first allocation of a thread and by the last one of the program.
thread_local size_t allocations = 0;

// malloc(0) may return null, which orThrow would report as out of memory, so a zero size asks for
// one byte. The count goes up before the attempt, so failed requests count too.
void* countedAlloc(std::size_t size) {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}

void* countedAlignedAlloc(std::size_t size, std::align_val_t align) {
    ++allocations;
    void* p = nullptr;
    std::size_t alignment = static_cast<std::size_t>(align);
    // posix_memalign rejects alignments below the size of a pointer: where that is 8, a request
    // for 4 is raised to 8.
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    return posix_memalign(&p, alignment, size == 0 ? 1 : size) == 0 ? p : nullptr;
}

// Out of line, so that the compiler does not pair these frees with the
// replaced operator new calls they undo and warn of a mismatch.
[[gnu::noinline]] void release(void* p) {
    std::free(p);
}

void* orThrow(void* p) {
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace

size_t allocationsOnThisThread() {
    return allocations;
}

void* operator new(std::size_t size) {
    return orThrow(countedAlloc(size));
}
void* operator new[](std::size_t size) {
    return orThrow(countedAlloc(size));
}
// The nothrow forms hand null back to the caller; an exception from orThrow would end the program
// here, as the function is noexcept.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAlloc(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return orThrow(countedAlignedAlloc(size, align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return orThrow(countedAlignedAlloc(size, align));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return countedAlignedAlloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return countedAlignedAlloc(size, align);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    release(p);
}

#pragma once

#include <cstddef>

// Linking allocationCounter.cpp replaces every form of operator new and
// delete in the program with ones that count, so tests and benchmarks can
// show the drawing functions do not allocate per call.
//
// The count is kept per thread: the drawing happens on the calling thread,
// while the GL driver's worker threads allocate on a schedule of their own
// that is none of the kit's doing.

// Allocations through operator new made so far by the calling thread.
size_t allocationsOnThisThread();

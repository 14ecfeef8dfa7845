#pragma once
// The x86 vector intrinsics, where the compiler has them; KV_HAVE_X86_VECTORS
// is then defined. Which form a pixel loop runs is chosen at run time
// (CpuFeatures.h).

#if defined(__x86_64__) && defined(__GNUC__)
#if defined(__clang__)
#include <immintrin.h>
#else
// GCC 12 warns about the undefined pass-through operands inside its own
// AVX-512 intrinsics (GCC bug 105593).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif
#define KV_HAVE_X86_VECTORS 1
#endif

#pragma once
// The widest vector instructions the pixel loops may use: what the processor
// offers, or less when a test or benchmark asks for less, so that every form
// of a loop can be compared with the plain one on one machine.

namespace win {

enum class VectorLevel {
    None, // plain C++ only
    Avx2, // AVX2
    Avx512, // AVX-512 F, BW, VL and VBMI, with BMI2
};

// The level in force: the processor's, capped by setVectorLevel.
VectorLevel vectorLevel();

// Caps the level (for tests and benchmarks); a level above the processor's
// gives the processor's.
void setVectorLevel(VectorLevel cap);

// What the processor offers.
VectorLevel processorVectorLevel();

} // namespace win

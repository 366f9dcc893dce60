#pragma once

// Exponentials and logarithms over a run of samples at once. The sections
// compute these in passes over a control run; here each pass is one call,
// done by a vector math library (SLEEF) in AVX-512 or AVX2 registers where
// the processor has them, and by the C library one sample at a time elsewhere
// (the baseline, which also serves as the reference for the vector paths).
namespace cstrip::vecmath
{

enum class Path
{
    baseline, // C library, any x86-64
    avx2,     // four lanes, AVX2 and FMA
    avx512    // eight lanes, AVX-512F
};

// Each kernel reads n inputs and writes n outputs; n may be any count.
struct Kernels
{
    // ln cosh y, as curves::lnCosh.
    void (*lnCosh)(const double* y, double* out, int n) noexcept;
    // log10 x.
    void (*log10)(const double* x, double* out, int n) noexcept;
    // exp x.
    void (*exp)(const double* x, double* out, int n) noexcept;
    // Drive stage 1's antiderivative, as curves::biasedTanhAnti.
    void (*tanhAnti)(const double* z, double* out, int n) noexcept;
};

// The path in use: the best the processor offers, chosen once at start-up,
// unless TARNWICK_SIMD=baseline asks for the baseline.
const Kernels& kernels() noexcept;
Path activePath() noexcept;

// The best path this processor runs.
Path bestPath() noexcept;

// Switches every section to the given path, or to the best one below it that
// the processor runs. For comparisons in tests and the
// fingerprint program, between blocks, never while audio runs.
void usePath(Path path) noexcept;

const char* pathName(Path path) noexcept;

} // namespace cstrip::vecmath

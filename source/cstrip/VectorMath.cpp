#include "VectorMath.h"

#include "DriveCurves.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace cstrip::vecmath
{

// Defined in the files compiled for those instruction sets.
extern const Kernels avx2Kernels;
extern const Kernels avx512Kernels;

namespace
{
void lnCoshBaseline(const double* y, double* out, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = curves::lnCosh(y[i]);
}

void log10Baseline(const double* x, double* out, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = std::log10(x[i]);
}

void expBaseline(const double* x, double* out, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = std::exp(x[i]);
}

void tanhAntiBaseline(const double* z, double* out, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = curves::biasedTanhAnti(z[i]);
}

const Kernels baselineKernels = { lnCoshBaseline, log10Baseline, expBaseline, tanhAntiBaseline };

bool hasAvx2() noexcept
{
    __builtin_cpu_init(); // may run before the constructor that would do it
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

bool hasAvx512() noexcept
{
    return hasAvx2() && __builtin_cpu_supports("avx512f");
}

const Kernels* kernelsFor(Path path) noexcept
{
    if (path == Path::avx512 && hasAvx512())
        return &avx512Kernels;
    if (path != Path::baseline && hasAvx2())
        return &avx2Kernels;
    return &baselineKernels;
}

const Kernels* startingKernels() noexcept
{
    const char* forced = std::getenv("TARNWICK_SIMD");
    return kernelsFor(forced != nullptr && std::strcmp(forced, "baseline") == 0 ? Path::baseline : bestPath());
}

// The baseline from the start, so that a caller running before this file's
// initialiser still finds working kernels; the best path is set before main.
// A relaxed load per run of samples is a plain read.
std::atomic<const Kernels*> active { &baselineKernels };
const bool chosenAtStart = (active.store(startingKernels(), std::memory_order_relaxed), true);
} // namespace

const Kernels& kernels() noexcept
{
    return *active.load(std::memory_order_relaxed);
}

Path activePath() noexcept
{
    const Kernels* k = &kernels();
    return k == &avx512Kernels ? Path::avx512 : (k == &avx2Kernels ? Path::avx2 : Path::baseline);
}

Path bestPath() noexcept
{
    return hasAvx512() ? Path::avx512 : (hasAvx2() ? Path::avx2 : Path::baseline);
}

void usePath(Path path) noexcept
{
    active.store(kernelsFor(path), std::memory_order_relaxed);
}

const char* pathName(Path path) noexcept
{
    return path == Path::avx512 ? "avx512" : (path == Path::avx2 ? "avx2" : "baseline");
}

} // namespace cstrip::vecmath

#pragma once

// Signal generators and measurements for the drive and compressor tests.

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

// The rate the drive and compressor tests run at.
inline constexpr double sr = 48000.0;

namespace measure
{

constexpr double pi = 3.14159265358979323846;

inline std::vector<double> sine(double freq, double amplitude, double sampleRate, int n)
{
    std::vector<double> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] = amplitude * std::sin(2.0 * pi * freq * i / sampleRate);
    return x;
}

// Reproducible white noise, uniform in -amplitude..amplitude.
class Noise
{
public:
    explicit Noise(std::uint64_t seed) : state(seed) {}

    double next(double amplitude)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double u = static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
        return amplitude * (2.0 * u - 1.0);
    }

private:
    std::uint64_t state;
};

inline double rms(const std::vector<double>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += x[i] * x[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

inline double db(double ratio)
{
    return 20.0 * std::log10(ratio);
}

// In-place radix-2 FFT; the size must be a power of two.
inline void fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const double angle = -2.0 * pi / static_cast<double>(len);
        const std::complex<double> wl(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k)
            {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

// For a signal that is periodic over its n samples and holds a tone on bin
// `fundamental`: the power of every component that is not a harmonic of the
// tone (folded-back products of the curve) relative to the tone, in dB. DC is
// left out.
inline double aliasToToneDb(const std::vector<double>& x, size_t fundamental)
{
    std::vector<std::complex<double>> spectrum(x.begin(), x.end());
    fft(spectrum);

    double tone = 0.0;
    double alias = 0.0;
    for (size_t k = 1; k < x.size() / 2; ++k)
    {
        const double power = std::norm(spectrum[k]);
        if (k == fundamental)
            tone = power;
        else if (k % fundamental != 0)
            alias += power;
    }
    return 10.0 * std::log10(alias / tone);
}

} // namespace measure

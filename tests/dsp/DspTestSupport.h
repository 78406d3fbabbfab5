#pragma once

// Measurement helpers shared by the DSP tests: responses from impulse responses, closed-form
// analogue prototypes under the bilinear transform, and decibel conversions.

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <vector>

namespace DspTest {

using Complex = std::complex<double>;

inline constexpr double kPi = std::numbers::pi;

inline double Db(double linear)
{
    return 20.0 * std::log10(linear);
}

// Runs a unit impulse through `step` and returns `length` output samples.
inline std::vector<double> ImpulseResponse(const std::function<double(double)>& step, size_t length)
{
    std::vector<double> h(length);
    for (size_t n = 0; n < length; ++n)
        h[n] = step(n == 0 ? 1.0 : 0.0);
    return h;
}

// Impulse response of a stable filter, cut once 256 samples in a row have fallen below 1e-15
// (or at maxLength): saves most of the work for fast-decaying cases.
inline std::vector<double> DecayedImpulseResponse(const std::function<double(double)>& step, size_t maxLength)
{
    std::vector<double> h;
    size_t quietRun = 0;
    for (size_t n = 0; n < maxLength && quietRun < 256; ++n) {
        h.push_back(step(n == 0 ? 1.0 : 0.0));
        quietRun = std::fabs(h.back()) < 1e-15 ? quietRun + 1 : 0;
    }
    return h;
}

// Frequency response of a (decayed) impulse response at f Hz: the DFT evaluated at that frequency.
inline Complex ResponseAt(const std::vector<double>& h, double f, double fs)
{
    // A rotating phasor, re-anchored every 1024 samples so rounding cannot accumulate.
    const double w = 2.0 * kPi * f / fs;
    const Complex rotation = std::polar(1.0, -w);
    Complex sum = 0.0;
    Complex phasor = 1.0;
    for (size_t n = 0; n < h.size(); ++n) {
        if (n % 1024 == 0)
            phasor = std::polar(1.0, -w * static_cast<double>(n));
        sum += h[n] * phasor;
        phasor *= rotation;
    }
    return sum;
}

// The analogue frequency variable s = j * Omega that the bilinear transform prewarped at fc maps f to.
inline Complex PrewarpedS(double f, double fc, double fs)
{
    return Complex(0.0, std::tan(kPi * f / fs) / std::tan(kPi * fc / fs));
}

// Amplitude of the k-th harmonic of one period of a table (DFT bin k, scaled to a sine's amplitude).
inline double HarmonicAmplitude(const double* table, int length, int k)
{
    Complex sum = 0.0;
    for (int n = 0; n < length; ++n)
        sum += table[n] * std::polar(1.0, -2.0 * kPi * k * n / length);
    return 2.0 * std::abs(sum) / length;
}

} // namespace DspTest

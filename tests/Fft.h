#pragma once

#include <complex>
#include <vector>

namespace velloran::test
{
/** In-place radix-2 FFT in double precision (the size a power of two): enough to look at
    a test tone's spectrum without linking the framework's DSP module. */
inline void fft (std::vector<std::complex<double>>& data)
{
    const size_t n = data.size();

    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;

        if (i < j)
            std::swap (data[i], data[j]);
    }

    for (size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = -2.0 * 3.14159265358979323846 / (double) length;

        for (size_t start = 0; start < n; start += length)
        {
            for (size_t k = 0; k < length / 2; ++k)
            {
                // The twiddle worked out afresh each time: a rotating one would add its own
                // rounding noise to the very floor being measured.
                const std::complex<double> w (std::cos (angle * (double) k), std::sin (angle * (double) k));
                const auto a = data[start + k];
                const auto b = data[start + k + length / 2] * w;
                data[start + k] = a + b;
                data[start + k + length / 2] = a - b;
            }
        }
    }
}
} // namespace velloran::test

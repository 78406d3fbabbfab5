#include "frame/FastMath.h"

#include <bit>
#include <cstdint>

float fastlog2(float x)
{
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const float mantissa = std::bit_cast<float>((bits & 0x007FFFFFu) | 0x3F000000u);
    const float y = float(bits) * 1.1920929e-7f;
    return y - 124.22552f - 1.4980303f * mantissa - 1.72588f / (0.35208872f + mantissa);
}

float fastpow2(float p)
{
    // Below -126 the result is held at 2^-126 (NaN too); above 128 the bit pattern would leave
    // int range, and the float result is infinite there anyway.
    if (!(p > -126.0f))
        p = -126.0f;
    else if (p > 128.0f)
        p = 128.0f;
    const float offset = p < 0.0f ? 1.0f : 0.0f;
    const float z = p - float(int(p)) + offset;
    const int bits = int(8388608.0f * (p + 121.274055f + 27.728024f / (4.8425255f - z) - 1.4901291f * z));
    return std::bit_cast<float>(uint32_t(bits));
}

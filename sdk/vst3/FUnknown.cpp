/*
 * Out-of-line FUID helpers. One tests whether any of the 16 bytes is non-zero, one rebuilds a
 * 32-bit word from four stored bytes (most significant first), and one writes the bytes as
 * upper-case hex text.
 */
#include "sdk/vst3/FUnknown.h"

#include <cstdio>

namespace Steinberg {

bool FUID::isValid() const
{
    for (int8 byte : data_)
        if (byte != 0)
            return true;
    return false;
}

uint32 FUID::getLong(int index) const
{
    if (index < 0 || index > 3)
        return 0;
    uint32 word = 0;
    for (int b = 0; b < 4; ++b)
        word = (word << 8) | static_cast<uint8>(data_[index * 4 + b]);
    return word;
}

void FUID::toString(char8* text33) const
{
    if (!text33)
        return;
    for (int i = 0; i < 16; ++i)
        std::snprintf(text33 + 2 * i, 3, "%02X", static_cast<unsigned>(static_cast<uint8>(data_[i])));
}

} // namespace Steinberg

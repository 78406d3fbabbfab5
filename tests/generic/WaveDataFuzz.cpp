// libFuzzer entry for the WAV reader: any bytes must give a clean answer, and a success must
// describe a buffer that really holds its samples (ASan checks every one of them is read).

#include "generic/WaveData.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CWaveData wave;
    const bool ok = wave.readWaveMemory(data, size);
    if (!ok) {
        if (wave.m_sampleBuffer || wave.m_sampleCount)
            std::abort();
        return 0;
    }
    if (wave.m_numChannels == 0 || (wave.m_sampleBuffer != nullptr) != (wave.m_sampleCount > 0))
        std::abort();
    // Every sample stands for at least two bytes of the input.
    if (uint64_t{wave.m_sampleCount} * 2 > size)
        std::abort();
    volatile float sum = 0.0f;
    for (uint32_t i = 0; i < wave.m_sampleCount; ++i)
        sum = sum + wave.m_sampleBuffer[i];
    return 0;
}

#pragma once

// CWaveData: reads one RIFF WAVE file into a buffer of interleaved 32-bit floats, with its
// channel count, sample rate and the first loop of a "smpl" chunk.
//
// The parser reads through a small byte source so that files and memory images take the same
// road; the reader never reads outside the source and never trusts a size field it cannot back
// with bytes that are really there.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Random-access bytes the parser reads from.
class CWaveByteSource
{
public:
    virtual ~CWaveByteSource() = default;
    virtual uint64_t size() const = 0;
    // Copies up to n bytes from position pos into dst; returns how many were copied.
    virtual size_t read(uint64_t pos, void* dst, size_t n) = 0;
};

class CWaveMemorySource : public CWaveByteSource
{
public:
    CWaveMemorySource(const void* data, size_t size);
    uint64_t size() const override;
    size_t read(uint64_t pos, void* dst, size_t n) override;

private:
    const unsigned char* m_data;
    size_t m_size;
};

class CWaveData
{
public:
    // Asks the user for a file; true with the chosen path, false when cancelled.
    using FileChooser = std::function<bool(std::string& path)>;

    explicit CWaveData(const char* path = nullptr);
    ~CWaveData();
    CWaveData(const CWaveData&) = delete;
    CWaveData& operator=(const CWaveData&) = delete;

    // Reads the file at path; true when samples were produced. Leaves m_waveLoaded alone.
    bool readWaveFile(const char* path);
    // The same parse over a file image held in memory.
    bool readWaveMemory(const void* data, size_t size);
    bool readWaveSource(CWaveByteSource& source);

    // Lets the user pick a file through the installed chooser and reads it. The argument is
    // not used. A cancelled choice leaves the previous samples in place.
    bool initWithUserWAVFile(char* unused);
    void setFileChooser(FileChooser chooser);

    uint32_t m_numChannels = 0;
    uint32_t m_sampleRate = 0;
    uint32_t m_sampleCount = 0;
    uint32_t m_loopCount = 0;
    uint32_t m_loopStartIndex = 0;
    uint32_t m_loopEndIndex = 0;
    uint32_t m_loopType = 0;
    uint32_t m_midiUnityNote = 0;
    uint32_t m_midiPitchFraction = 0;
    uint32_t m_smpteFormat = 0;
    uint32_t m_smpteOffset = 0;
    bool m_waveLoaded = false;
    float* m_sampleBuffer = nullptr;

private:
    void releaseSamples();
    void clearSamplerFields();

    FileChooser m_fileChooser;
};

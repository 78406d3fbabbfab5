/*
 * Reads a RIFF WAVE image from a file or from memory, through a byte-source interface, into one
 * float buffer of interleaved samples, along with the sampler chunk's MIDI, SMPTE and loop fields.
 * readWaveSource finds the format chunk, reads its fields, looks for the data chunk after it,
 * picks a sample layout and decodes in fixed blocks, then searches for "smpl" after the data and,
 * failing that, between format and data. The chunk walk tolerates missing pad bytes and size
 * fields that run past the end of the source.
 */
#include "generic/WaveData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <utility>

namespace {

// The RIFF header ("RIFF", size, "WAVE") takes 12 bytes, so the first chunk header starts at
// offset 12.
constexpr uint64_t kRiffHeaderSize = 12;
constexpr uint64_t kChunkHeaderSize = 8;
constexpr size_t kFormatFieldsSize = 16;
// The sampler fields read, up to and including the first loop's end at offset 48.
constexpr size_t kSamplerFieldsSize = 52;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;

uint16_t readLE16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t readLE32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

class FileSource : public CWaveByteSource
{
public:
    explicit FileSource(FILE* file) : m_file(file)
    {
        // The size is measured once here. If the seek fails the size stays 0, and every read
        // returns nothing.
        if (fseeko(m_file, 0, SEEK_END) == 0) {
            const off_t end = ftello(m_file);
            m_size = end > 0 ? static_cast<uint64_t>(end) : 0;
        }
    }
    // The source owns the FILE and closes it when destroyed.
    ~FileSource() override { fclose(m_file); }

    uint64_t size() const override { return m_size; }

    size_t read(uint64_t pos, void* dst, size_t n) override
    {
        if (pos >= m_size)
            return 0;
        // Reads near the end are cut to the bytes that remain.
        n = static_cast<size_t>(std::min<uint64_t>(n, m_size - pos));
        if (fseeko(m_file, static_cast<off_t>(pos), SEEK_SET) != 0)
            return 0;
        return fread(dst, 1, n, m_file);
    }

private:
    FILE* m_file;
    uint64_t m_size = 0;
};

struct ChunkHeader
{
    char id[4];
    uint32_t size;
    uint64_t bodyPos;
};

bool isChunkId(const ChunkHeader& chunk, const char* id)
{
    return std::memcmp(chunk.id, id, 4) == 0;
}

std::optional<ChunkHeader> readChunkHeader(CWaveByteSource& source, uint64_t pos)
{
    unsigned char bytes[kChunkHeaderSize];
    if (source.read(pos, bytes, sizeof bytes) != sizeof bytes)
        return std::nullopt;
    ChunkHeader chunk;
    std::memcpy(chunk.id, bytes, 4);
    chunk.size = readLE32(bytes + 4);
    // The body starts right after the 8-byte header.
    chunk.bodyPos = pos + kChunkHeaderSize;
    return chunk;
}

// Chunk identifiers are four printable ASCII characters.
bool holdsPlausibleChunkId(CWaveByteSource& source, uint64_t pos)
{
    unsigned char id[4];
    if (source.read(pos, id, sizeof id) != sizeof id)
        return false;
    return std::all_of(id, id + 4, [](unsigned char c) { return c >= 0x20 && c <= 0x7e; });
}

// Position of the header after `chunk`. RIFF pads odd-sized chunks with one byte; some writers
// leave the pad out, so the unpadded position is taken when only it holds a chunk identifier.
uint64_t nextChunkPos(CWaveByteSource& source, const ChunkHeader& chunk)
{
    // Example: a chunk of size 5 with its body at 20 ends at 25, and the padded position is 26.
    // The walk continues at 25 only when 26 fails the identifier check and 25 passes it.
    const uint64_t end = chunk.bodyPos + chunk.size;
    if ((chunk.size & 1u) == 0)
        return end;
    const uint64_t padded = end + 1;
    if (!holdsPlausibleChunkId(source, padded) && holdsPlausibleChunkId(source, end))
        return end;
    return padded;
}

// Walks chunk headers from pos until one carries `id`. Every step moves forward by at least a
// header, so the walk ends at the end of the source whatever the size fields say.
std::optional<ChunkHeader> findChunk(CWaveByteSource& source, uint64_t pos, const char* id,
                                     uint64_t end = std::numeric_limits<uint64_t>::max())
{
    end = std::min(end, source.size());
    // The walk stops once a full 8-byte header no longer fits before the end.
    while (pos + kChunkHeaderSize <= end) {
        const std::optional<ChunkHeader> chunk = readChunkHeader(source, pos);
        if (!chunk)
            return std::nullopt;
        if (isChunkId(*chunk, id))
            return chunk;
        pos = nextChunkPos(source, *chunk);
    }
    return std::nullopt;
}

struct WaveFormat
{
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// The format chunk normally comes first; files that open with another chunk (JUNK, bext,
// LIST) have it further on. A file without any "fmt " chunk is read from its first chunk.
std::optional<ChunkHeader> findFormatChunk(CWaveByteSource& source)
{
    const std::optional<ChunkHeader> first = readChunkHeader(source, kRiffHeaderSize);
    if (!first || isChunkId(*first, "fmt "))
        return first;
    // The search resumes after the first chunk.
    if (std::optional<ChunkHeader> format = findChunk(source, nextChunkPos(source, *first), "fmt "))
        return format;
    return first;
}

std::optional<WaveFormat> readFormatFields(CWaveByteSource& source, const ChunkHeader& chunk)
{
    unsigned char bytes[kFormatFieldsSize];
    // Byte offsets: tag 0, channels 2, rate 4, block align 12, bits 14. The byte rate at offset 8
    // is not used.
    if (chunk.size < kFormatFieldsSize || source.read(chunk.bodyPos, bytes, sizeof bytes) != sizeof bytes)
        return std::nullopt;
    WaveFormat format;
    format.formatTag = readLE16(bytes);
    format.channels = readLE16(bytes + 2);
    format.sampleRate = readLE32(bytes + 4);
    format.blockAlign = readLE16(bytes + 12);
    format.bitsPerSample = readLE16(bytes + 14);
    return format;
}

enum class SampleEncoding { Int16, Int24Packed, Int24In32, Int24Silent, Int32, Float32, Float64 };

struct SampleLayout
{
    SampleEncoding encoding;
    unsigned bytesPerSample;  // bytes of the data chunk that make one sample
};

std::optional<SampleLayout> sampleLayoutOf(const WaveFormat& format)
{
    const bool isFloat = format.formatTag == kFormatFloat;
    // The layout is chosen by bit depth. The float tag only separates 32-bit int from float, and
    // allows 64-bit. 16-bit data is read as integers whatever the tag.
    switch (format.bitsPerSample) {
    case 16:
        return SampleLayout{SampleEncoding::Int16, 2};
    case 24: {
        // Example: 24-bit stereo with block align 6 gives container 3 (packed), and block align 8
        // gives 4. Any other container size decodes as silence but still counts 3 bytes per
        // sample. channels is known to be nonzero here.
        const unsigned container = format.blockAlign / format.channels;
        if (container == 3)
            return SampleLayout{SampleEncoding::Int24Packed, 3};
        if (container == 4)
            return SampleLayout{SampleEncoding::Int24In32, 4};
        return SampleLayout{SampleEncoding::Int24Silent, 3};
    }
    case 32:
        return isFloat ? SampleLayout{SampleEncoding::Float32, 4} : SampleLayout{SampleEncoding::Int32, 4};
    case 64:
        if (isFloat)
            return SampleLayout{SampleEncoding::Float64, 8};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Full-scale negative integers map to -1.0.
constexpr float kInt16Scale = 1.0f / 32768.0f;
constexpr float kInt32Scale = 1.0f / 2147483648.0f;

float narrowToFloat(double value)
{
    // Finite values beyond the float range become infinities, as the hardware conversion does.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

float decodeSample(SampleEncoding encoding, const unsigned char* p)
{
    switch (encoding) {
    case SampleEncoding::Int16:
        return static_cast<float>(static_cast<int16_t>(readLE16(p))) * kInt16Scale;
    case SampleEncoding::Int24Packed: {
        // The 24 bits are shifted into the top three bytes so their sign bit lands at bit 31, and
        // the 32-bit scale then applies. Bytes 00 00 80 give 0x80000000, which decodes to -1.0.
        const uint32_t bits = (static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) |
                              (static_cast<uint32_t>(p[2]) << 24);
        return static_cast<float>(static_cast<int32_t>(bits)) * kInt32Scale;
    }
    case SampleEncoding::Int24In32:
    case SampleEncoding::Int32:
        // Reads the whole 32-bit container as one signed integer.
        return static_cast<float>(static_cast<int32_t>(readLE32(p))) * kInt32Scale;
    case SampleEncoding::Float32: {
        const uint32_t bits = readLE32(p);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case SampleEncoding::Float64: {
        // The low word comes first, as in the file.
        const uint64_t bits = readLE32(p) | (static_cast<uint64_t>(readLE32(p + 4)) << 32);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return narrowToFloat(value);
    }
    case SampleEncoding::Int24Silent:
        return 0.0f;
    }
    return 0.0f;
}

// Reads `count` samples from pos into out, a block at a time. False on a short read.
bool decodeSamples(CWaveByteSource& source, uint64_t pos, const SampleLayout& layout, float* out, uint32_t count)
{
    if (layout.encoding == SampleEncoding::Int24Silent) {
        std::fill(out, out + count, 0.0f);
        return true;
    }
    // 65520 divides evenly by each sample size, so a block never splits a sample. With 3-byte
    // samples a block holds 21840 of them.
    constexpr size_t kBlockBytes = 65520;  // a multiple of 2, 3, 4 and 8
    unsigned char block[kBlockBytes];
    const size_t samplesPerBlock = kBlockBytes / layout.bytesPerSample;
    uint32_t done = 0;
    while (done < count) {
        const size_t samples = std::min<size_t>(samplesPerBlock, count - done);
        const size_t bytes = samples * layout.bytesPerSample;
        if (source.read(pos, block, bytes) != bytes)
            return false;
        for (size_t i = 0; i < samples; ++i)
            out[done + i] = decodeSample(layout.encoding, block + i * layout.bytesPerSample);
        done += static_cast<uint32_t>(samples);
        pos += bytes;
    }
    return true;
}

// Caps at the largest 32-bit value instead of wrapping. A loop point of 3e9 frames in stereo gives
// 4294967295.
uint32_t saturatingProduct(uint32_t a, uint32_t b)
{
    const uint64_t product = static_cast<uint64_t>(a) * b;
    return static_cast<uint32_t>(std::min<uint64_t>(product, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

// Null data means a size of 0, so every read returns nothing.
CWaveMemorySource::CWaveMemorySource(const void* data, size_t size)
    : m_data(static_cast<const unsigned char*>(data)), m_size(data ? size : 0)
{
}

uint64_t CWaveMemorySource::size() const
{
    return m_size;
}

size_t CWaveMemorySource::read(uint64_t pos, void* dst, size_t n)
{
    if (pos >= m_size)
        return 0;
    n = static_cast<size_t>(std::min<uint64_t>(n, m_size - pos));
    std::memcpy(dst, m_data + pos, n);
    return n;
}

CWaveData::CWaveData(const char* path)
{
    // Without a path nothing is read.
    if (path)
        m_waveLoaded = readWaveFile(path);
}

CWaveData::~CWaveData()
{
    releaseSamples();
}

// Frees the samples and resets the format fields. The sampler fields are reset separately, in
// clearSamplerFields.
void CWaveData::releaseSamples()
{
    delete[] m_sampleBuffer;
    m_sampleBuffer = nullptr;
    m_numChannels = 0;
    m_sampleRate = 0;
    m_sampleCount = 0;
}

void CWaveData::clearSamplerFields()
{
    m_loopCount = 0;
    m_loopStartIndex = 0;
    m_loopEndIndex = 0;
    m_loopType = 0;
    m_midiUnityNote = 0;
    m_midiPitchFraction = 0;
    m_smpteFormat = 0;
    m_smpteOffset = 0;
}

bool CWaveData::readWaveFile(const char* path)
{
    // Released before the open, so a file that cannot be opened also leaves no samples.
    releaseSamples();
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return false;
    // The source closes the file when this returns.
    FileSource source(file);
    return readWaveSource(source);
}

bool CWaveData::readWaveMemory(const void* data, size_t size)
{
    CWaveMemorySource source(data, size);
    return readWaveSource(source);
}

bool CWaveData::readWaveSource(CWaveByteSource& source)
{
    // Every failure leaves the object without samples.
    releaseSamples();

    const std::optional<ChunkHeader> formatChunk = findFormatChunk(source);
    if (!formatChunk)
        return false;
    const std::optional<WaveFormat> format = readFormatFields(source, *formatChunk);
    if (!format || (format->formatTag != kFormatPcm && format->formatTag != kFormatFloat))
        return false;

    // Sampler fields are reset only once the format is accepted. Earlier failures leave them as
    // they were.
    clearSamplerFields();
    // The data chunk is searched for only after the format chunk.
    const std::optional<ChunkHeader> dataChunk = findChunk(source, nextChunkPos(source, *formatChunk), "data");
    // A frame needs at least one channel; the 24-bit container size divides by the count.
    if (!dataChunk || format->channels == 0)
        return false;
    const std::optional<SampleLayout> layout = sampleLayoutOf(*format);
    if (!layout)
        return false;

    // A truncated file yields the whole samples that are really there.
    const uint64_t available = std::min<uint64_t>(dataChunk->size, source.size() - std::min(source.size(), dataChunk->bodyPos));
    const uint64_t count = available / layout->bytesPerSample;
    // The count is stored in 32 bits.
    if (count > std::numeric_limits<uint32_t>::max())
        return false;
    float* samples = nullptr;
    // An empty data chunk still succeeds, with a null buffer and zero samples but with channels
    // and rate set.
    if (count > 0) {
        samples = new (std::nothrow) float[count];
        if (!samples || !decodeSamples(source, dataChunk->bodyPos, *layout, samples, static_cast<uint32_t>(count))) {
            delete[] samples;
            return false;
        }
    }
    m_sampleBuffer = samples;
    m_sampleCount = static_cast<uint32_t>(count);
    m_numChannels = format->channels;
    m_sampleRate = format->sampleRate;

    // The sampler chunk usually follows the samples; common writers also put it before them.
    std::optional<ChunkHeader> sampler = findChunk(source, nextChunkPos(source, *dataChunk), "smpl");
    if (!sampler)
        sampler = findChunk(source, nextChunkPos(source, *formatChunk), "smpl", dataChunk->bodyPos - kChunkHeaderSize);
    if (sampler) {
        unsigned char bytes[kSamplerFieldsSize] = {};
        // At most 52 bytes are read; the zeroed array covers shorter chunks.
        const size_t inChunk = std::min<size_t>(sampler->size, kSamplerFieldsSize);
        const size_t got = source.read(sampler->bodyPos, bytes, inChunk);
        // Fields the chunk or the file does not hold stay 0.
        auto field = [&](size_t offset) { return offset + 4 <= got ? readLE32(bytes + offset) : 0u; };
        m_midiUnityNote = field(12);
        m_midiPitchFraction = field(16);
        m_smpteFormat = field(20);
        m_smpteOffset = field(24);
        m_loopCount = field(28);
        m_loopType = field(40);
        // Loop points are stored in frames and are turned into interleaved sample indices: start
        // frame 1000 in stereo gives index 2000.
        m_loopStartIndex = saturatingProduct(field(44), m_numChannels);
        m_loopEndIndex = saturatingProduct(field(48), m_numChannels);
    }
    return true;
}

// The argument is ignored. Without a chooser, or when the chooser returns false, the result is
// false.
bool CWaveData::initWithUserWAVFile(char* /*unused*/)
{
    m_waveLoaded = false;
    std::string path;
    if (m_fileChooser && m_fileChooser(path))
        m_waveLoaded = readWaveFile(path.c_str());
    return m_waveLoaded;
}

void CWaveData::setFileChooser(FileChooser chooser)
{
    m_fileChooser = std::move(chooser);
}

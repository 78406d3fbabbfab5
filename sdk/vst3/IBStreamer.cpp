/*
 * Implements IBStreamer. Each typed scalar is copied into an eight-byte scratch buffer and
 * byte-reversed when the requested order differs from the machine's. It then moves through
 * writeRaw or readRaw, which turn a missing stream, a negative size or a failed stream call into a
 * count of zero. A typed call succeeds only when its full size moved, and bools travel as int16.
 */
#include "sdk/vst3/IBStreamer.h"

#include <algorithm>
#include <bit>

namespace Steinberg {

IBStreamer::IBStreamer(IBStream* stream, int16 byteOrder)
    : stream_(stream)
    , swap_((byteOrder == kBigEndian) != (std::endian::native == std::endian::big))
{
}

int32 IBStreamer::writeRaw(const void* buffer, int32 size)
{
    if (!stream_ || size < 0)
        return 0;
    int32 written = 0;
    if (stream_->write(const_cast<void*>(buffer), size, &written) != kResultOk)
        return 0;
    return written;
}

int32 IBStreamer::readRaw(void* buffer, int32 size)
{
    if (!stream_ || size < 0)
        return 0;
    int32 read = 0;
    if (stream_->read(buffer, size, &read) != kResultOk)
        return 0;
    // Clamping keeps a stream's reported count within 0..size, so an over-reporting stream cannot
    // make the caller believe more bytes arrived than it asked for.
    return std::clamp(read, 0, size);
}

bool IBStreamer::writeOrdered(const void* bytes, int32 size)
{
    // The scratch buffer holds eight bytes, so size must not exceed 8. Every caller passes the
    // size of a 2-, 4- or 8-byte scalar.
    unsigned char ordered[8];
    std::memcpy(ordered, bytes, size);
    if (swap_)
        std::reverse(ordered, ordered + size);
    return writeRaw(ordered, size) == size;
}

bool IBStreamer::readOrdered(void* bytes, int32 size)
{
    unsigned char ordered[8];
    // On a short read this returns before the memcpy, so the caller's value keeps whatever it held
    // before.
    if (readRaw(ordered, size) != size)
        return false;
    if (swap_)
        std::reverse(ordered, ordered + size);
    std::memcpy(bytes, ordered, size);
    return true;
}

bool IBStreamer::writeInt16(int16 value) { return writeOrdered(&value, sizeof value); }
bool IBStreamer::writeInt16u(uint16 value) { return writeOrdered(&value, sizeof value); }
bool IBStreamer::writeInt32(int32 value) { return writeOrdered(&value, sizeof value); }
bool IBStreamer::writeInt32u(uint32 value) { return writeOrdered(&value, sizeof value); }
bool IBStreamer::writeInt64(int64 value) { return writeOrdered(&value, sizeof value); }
bool IBStreamer::writeInt64u(uint64 value) { return writeOrdered(&value, sizeof value); }
bool IBStreamer::writeFloat(float value) { return writeOrdered(&value, sizeof value); }
bool IBStreamer::writeDouble(double value) { return writeOrdered(&value, sizeof value); }
bool IBStreamer::writeBool(bool value) { return writeInt16(value ? 1 : 0); }

bool IBStreamer::readInt16(int16& value) { return readOrdered(&value, sizeof value); }
bool IBStreamer::readInt16u(uint16& value) { return readOrdered(&value, sizeof value); }
bool IBStreamer::readInt32(int32& value) { return readOrdered(&value, sizeof value); }
bool IBStreamer::readInt32u(uint32& value) { return readOrdered(&value, sizeof value); }
bool IBStreamer::readInt64(int64& value) { return readOrdered(&value, sizeof value); }
bool IBStreamer::readInt64u(uint64& value) { return readOrdered(&value, sizeof value); }
bool IBStreamer::readFloat(float& value) { return readOrdered(&value, sizeof value); }
bool IBStreamer::readDouble(double& value) { return readOrdered(&value, sizeof value); }

bool IBStreamer::readBool(bool& value)
{
    int16 raw = 0;
    if (!readInt16(raw))
        return false;
    value = raw != 0;
    return true;
}

} // namespace Steinberg

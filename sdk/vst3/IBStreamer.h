// Typed reads and writes over a host stream, at the stream's current position
// (hosts hand streams positioned inside larger containers: never seek).
// Every call succeeds only when exactly the requested bytes moved, so a
// truncated stream is detected at the first short read.
#pragma once

#include "sdk/vst3/IBStream.h"

namespace Steinberg {

enum : int16 { kLittleEndian = 0, kBigEndian = 1 };

class IBStreamer {
public:
    explicit IBStreamer(IBStream* stream, int16 byteOrder = kLittleEndian);

    IBStream* getStream() const { return stream_; }

    bool writeInt16(int16 value);
    bool writeInt16u(uint16 value);
    bool writeInt32(int32 value);
    bool writeInt32u(uint32 value);
    bool writeInt64(int64 value);
    bool writeInt64u(uint64 value);
    bool writeFloat(float value);
    bool writeDouble(double value);
    bool writeBool(bool value); // as int16 0 / 1

    bool readInt16(int16& value);
    bool readInt16u(uint16& value);
    bool readInt32(int32& value);
    bool readInt32u(uint32& value);
    bool readInt64(int64& value);
    bool readInt64u(uint64& value);
    bool readFloat(float& value);
    bool readDouble(double& value);
    bool readBool(bool& value); // int16, non-zero is true

    // Raw bytes; the count actually moved is returned.
    int32 writeRaw(const void* buffer, int32 size);
    int32 readRaw(void* buffer, int32 size);

private:
    bool writeOrdered(const void* bytes, int32 size);
    bool readOrdered(void* bytes, int32 size);

    IBStream* stream_;
    bool swap_;
};

} // namespace Steinberg

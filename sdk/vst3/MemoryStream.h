// An IBStream over a growable memory buffer: state chunks of the VST 2.4
// entry and host-side tests.
#pragma once

#include "sdk/vst3/FObject.h"
#include "sdk/vst3/IBStream.h"

#include <vector>

namespace Steinberg {

class MemoryStream : public FObject, public IBStream {
public:
    MemoryStream() = default;
    // A stream holding a copy of `size` bytes, positioned at 0.
    MemoryStream(const void* data, int32 size);

    tresult queryInterface(const TUID iid, void** obj) override;
    VST3_REFCOUNT_METHODS(FObject)

    tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override;
    tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
    tresult seek(int64 pos, int32 mode, int64* result) override;
    tresult tell(int64* pos) override;

    const std::vector<uint8>& data() const { return bytes_; }
    int64 position() const { return position_; }
    using FObject::isA;
    FClassID isA() const override { return "MemoryStream"; }

private:
    std::vector<uint8> bytes_;
    int64 position_ = 0;
};

} // namespace Steinberg

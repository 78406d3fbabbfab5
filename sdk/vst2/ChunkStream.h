// A growable in-memory byte stream (or a read-only view onto a host chunk) offered to a component for saving and restoring its
// state. The wrapper owns it on the stack or as a member; reference counting is a no-op.
#pragma once

#include "sdk/vst3/IBStream.h"

#include <vector>

namespace Steinberg {
namespace Vst {

class ChunkStream final : public IBStream {
public:
    ChunkStream() = default;
    // A read-only view onto bytes the caller keeps alive.
    ChunkStream(const void* data, int64 size);

    tresult queryInterface(const TUID iid, void** obj) override;
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }

    tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override;
    tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
    tresult seek(int64 pos, int32 mode, int64* result) override;
    tresult tell(int64* pos) override;

    const char* data() const;
    int64 size() const;

private:
    std::vector<char> owned_;
    const char* borrowed_ = nullptr;
    int64 borrowedSize_ = 0;
    int64 position_ = 0;
};

} // namespace Vst
} // namespace Steinberg

/*
 * Implements an IBStream in one of two modes. One is a read-only view over caller bytes, used when
 * borrowed_ is non-null; the other is an owned vector that grows on write. data() and size() pick
 * the active buffer, so read and seek share one path, while write refuses the borrowed mode. A
 * single position_ serves read, write, seek and tell, and seek may move it past the end.
 */
#include "sdk/vst2/ChunkStream.h"

#include <algorithm>
#include <cstring>

namespace Steinberg {
namespace Vst {

// Null data forces size 0 and leaves borrowed_ null, so ChunkStream(nullptr, 100) acts as an empty
// writable stream. A negative size is clamped to 0.
ChunkStream::ChunkStream(const void* data, int64 size)
    : borrowed_(static_cast<const char*>(data)), borrowedSize_(data ? std::max<int64>(size, 0) : 0)
{
}

tresult ChunkStream::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (queryAs<IBStream>(this, iid, obj) || queryAs<FUnknown>(this, iid, obj))
        return kResultOk;
    *obj = nullptr;
    return kNoInterface;
}

const char* ChunkStream::data() const { return borrowed_ ? borrowed_ : owned_.data(); }

int64 ChunkStream::size() const { return borrowed_ ? borrowedSize_ : static_cast<int64>(owned_.size()); }

tresult ChunkStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytesRead)
        *numBytesRead = 0;
    if (numBytes < 0 || (numBytes > 0 && !buffer))
        return kInvalidArgument;
    // A position at or past the end leaves 0 bytes available.
    const int64 available = std::max<int64>(size() - position_, 0);
    const int32 count = static_cast<int32>(std::min<int64>(numBytes, available));
    if (count > 0)
        std::memcpy(buffer, data() + position_, static_cast<size_t>(count));
    position_ += count;
    if (numBytesRead)
        *numBytesRead = count;
    // A short read still copies, advances and reports its count, but returns kResultFalse: with 10
    // bytes left, asking for 16 copies 10.
    return count == numBytes ? kResultOk : kResultFalse;
}

tresult ChunkStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten)
        *numBytesWritten = 0;
    if (borrowed_)
        return kResultFalse;
    if (numBytes < 0 || (numBytes > 0 && !buffer))
        return kInvalidArgument;
    // resize zero-fills any gap: after seeking to 100 on an empty stream, writing 4 bytes gives a
    // size of 104 with bytes 0 to 99 zero.
    const int64 end = position_ + numBytes;
    if (end > static_cast<int64>(owned_.size()))
        owned_.resize(static_cast<size_t>(end));
    if (numBytes > 0)
        std::memcpy(owned_.data() + position_, buffer, static_cast<size_t>(numBytes));
    position_ = end;
    if (numBytesWritten)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult ChunkStream::seek(int64 pos, int32 mode, int64* result)
{
    int64 target = pos;
    if (mode == kIBSeekCur)
        target = position_ + pos;
    else if (mode == kIBSeekEnd)
        target = size() + pos;
    else if (mode != kIBSeekSet)
        return kInvalidArgument;
    // A negative target is refused and the position is kept. Targets past the end are accepted.
    if (target < 0)
        return kResultFalse;
    position_ = target;
    if (result)
        *result = position_;
    return kResultOk;
}

tresult ChunkStream::tell(int64* pos)
{
    if (!pos)
        return kInvalidArgument;
    *pos = position_;
    return kResultOk;
}

} // namespace Vst
} // namespace Steinberg

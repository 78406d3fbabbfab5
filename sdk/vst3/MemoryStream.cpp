/*
 * Implements an in-memory IBStream: the byte vector grows on write, and read, write, seek and tell
 * share one position. That position may sit past the end of the data, where reads return nothing
 * and the next write zero-fills the gap.
 */
#include "sdk/vst3/MemoryStream.h"

#include <algorithm>

namespace Steinberg {

MemoryStream::MemoryStream(const void* data, int32 size)
{
    // Null data or a non-positive size leaves the stream empty rather than failing.
    if (data && size > 0) {
        const auto* bytes = static_cast<const uint8*>(data);
        bytes_.assign(bytes, bytes + size);
    }
}

tresult MemoryStream::queryInterface(const TUID iid, void** obj)
{
    if (queryAs<IBStream>(this, iid, obj))
        return kResultOk;
    return FObject::queryInterface(iid, obj);
}

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytesRead)
        *numBytesRead = 0;
    if (numBytes < 0 || (!buffer && numBytes > 0))
        return kInvalidArgument;
    // Clamped at zero because seek can place the position beyond the data; e.g. size 10, position
    // 8, request 5 gives a count of 2.
    const int64 available = std::max<int64>(0, static_cast<int64>(bytes_.size()) - position_);
    const int32 count = static_cast<int32>(std::min<int64>(numBytes, available));
    if (count > 0)
        std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    if (numBytesRead)
        *numBytesRead = count;
    return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten)
        *numBytesWritten = 0;
    if (numBytes < 0 || (!buffer && numBytes > 0))
        return kInvalidArgument;
    const size_t end = static_cast<size_t>(position_) + static_cast<size_t>(numBytes);
    // Growing the vector value-initializes any gap between the old end and position_ to zero
    // before the copy fills the rest.
    if (end > bytes_.size())
        bytes_.resize(end);
    if (numBytes > 0)
        std::memcpy(bytes_.data() + position_, buffer, numBytes);
    position_ += numBytes;
    if (numBytesWritten)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
    int64 target = 0;
    switch (mode) {
    case kIBSeekSet: target = pos; break;
    case kIBSeekCur: target = position_ + pos; break;
    case kIBSeekEnd: target = static_cast<int64>(bytes_.size()) + pos; break;
    default: return kInvalidArgument;
    }
    // A negative target is refused and the position stays where it was; targets past the end are
    // allowed.
    if (target < 0)
        return kResultFalse;
    position_ = target;
    if (result)
        *result = position_;
    return kResultOk;
}

tresult MemoryStream::tell(int64* pos)
{
    if (!pos)
        return kInvalidArgument;
    *pos = position_;
    return kResultOk;
}

} // namespace Steinberg

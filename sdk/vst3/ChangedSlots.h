// Which of a fixed number of slots changed since one collecting thread last looked: marked from
// any thread, taken by the collector, without a lock. One bit per slot in atomic words, so a
// collector that finds nothing changed has read one word per 64 slots and written nothing.
//
// The owner keeps each slot's value itself: a writer stores the value, then marks the slot; the
// collector takes the marks, then reads the values. A mark set while the collector works is
// either seen by it or kept for its next take, never lost.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>

namespace Steinberg {

class ChangedSlots {
public:
    // Not concurrent with anything else.
    void resize(uint32_t count)
    {
        count_ = count;
        wordCount_ = (count + 63) / 64;
        words_ = std::make_unique<std::atomic<uint64_t>[]>(wordCount_);
        clearAll();
    }

    uint32_t size() const { return count_; }

    // Any thread, after storing the slot's value: the collector that takes this mark sees it.
    void mark(uint32_t slot)
    {
        if (slot < count_)
            words_[slot / 64].fetch_or(bitOf(slot), std::memory_order_release);
    }

    bool isMarked(uint32_t slot) const
    {
        return slot < count_ && (words_[slot / 64].load(std::memory_order_acquire) & bitOf(slot)) != 0;
    }

    void clearAll()
    {
        for (uint32_t w = 0; w < wordCount_; ++w)
            words_[w].store(0, std::memory_order_release);
    }

    // The collector: visit(slot) for every marked slot, in slot order. Each word's marks are
    // cleared before their slots are visited, so a slot marked again meanwhile stays marked.
    template <class Visit>
    void take(Visit&& visit)
    {
        for (uint32_t w = 0; w < wordCount_; ++w) {
            if (words_[w].load(std::memory_order_relaxed) == 0)
                continue;
            for (uint64_t bits = words_[w].exchange(0, std::memory_order_acquire); bits; bits &= bits - 1)
                visit(w * 64 + uint32_t(std::countr_zero(bits)));
        }
    }

private:
    static uint64_t bitOf(uint32_t slot) { return uint64_t{1} << (slot % 64); }

    std::unique_ptr<std::atomic<uint64_t>[]> words_;
    uint32_t count_ = 0;
    uint32_t wordCount_ = 0;
};

} // namespace Steinberg

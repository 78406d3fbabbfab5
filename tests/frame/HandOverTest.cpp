// The hand-over of main-thread values to the audio thread, at the moments where a value could be
// lost: posted while the audio thread is applying the others. The plug-in's change hook posts
// the next value from inside the collection, exactly where a main thread running alongside
// could; every value must reach the plug-in by the next block, and a save in between must
// report it already.
#include "frame/ParameterHandOver.h"
#include "frame/PlugIn.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Seventy int records 0..1000, so that the slots take two words of marks.
class PostingPlugIn : public CPlugIn {
public:
    static constexpr uint32_t kRecords = 70;

    PostingPlugIn()
    {
        for (uint32_t i = 0; i < kRecords; ++i) {
            CUICtrl ctrl;
            ctrl.controlType = CTRLTYPE_PARAM_100;
            ctrl.controlID = i;
            ctrl.dataType = CTRLDATA_INT;
            ctrl.minValue = 0.0f;
            ctrl.maxValue = 1000.0f;
            m_controlList.append(ctrl);
            m_controlList.getAt(int(i))->intVariable = &values[i];
        }
        buildControlTable();
    }

    bool userInterfaceChange(int controlID) override
    {
        ++changes;
        if (controlID == trigger && whileApplying)
            std::exchange(whileApplying, nullptr)();
        return true;
    }

    int values[kRecords] = {};
    int changes = 0;
    int trigger = -1;
    std::function<void()> whileApplying;  // runs once, when the trigger's value is applied
};

struct LateValue {
    std::string what;
    int trigger;  // the record whose application posts the late value
    int slot;     // the late value's record; -1: bypass
    int value;
};

TEST(ParameterHandOver, AValuePostedWhileTheAudioThreadAppliesIsNeitherLostNorHidden)
{
    const LateValue rows[] = {
        {"the record being applied, again", 5, 5, 7},
        {"an earlier record of the same word", 5, 2, 7},
        {"a later record of the same word", 5, 40, 7},
        {"a record of the next word", 5, 66, 7},
        {"an earlier word's record, while the next word is applied", 66, 3, 7},
        {"bypass", 5, -1, 1},
    };
    constexpr uint32_t kAppliedFirst = 1;  // before every trigger
    for (const LateValue& row : rows) {
        SCOPED_TRACE(row.what);
        PostingPlugIn plugIn;
        CParameterHandOver handOver;
        bool bypass = false;
        handOver.attach(&plugIn, bypass);
        auto saved = [&] { return row.slot < 0 ? float(handOver.bypass()) : handOver.recordValue(uint32_t(row.slot)); };

        handOver.postPlainValue(uint32_t(row.trigger), 3.0f);
        handOver.postPlainValue(kAppliedFirst, 4.0f);
        plugIn.trigger = row.trigger;
        float savedWhileApplying = -1.0f;
        float savedAppliedFirst = -1.0f;
        plugIn.whileApplying = [&] {
            if (row.slot < 0)
                handOver.postBypass(row.value != 0);
            else
                handOver.postPlainValue(uint32_t(row.slot), float(row.value));
            savedWhileApplying = saved();
            savedAppliedFirst = handOver.recordValue(kAppliedFirst);
        };
        handOver.applyPending(bypass);
        EXPECT_EQ(savedWhileApplying, float(row.value));
        EXPECT_EQ(savedAppliedFirst, 4.0f) << "a value applied earlier in the same collection";
        EXPECT_EQ(saved(), float(row.value)) << "between the blocks";

        handOver.applyPending(bypass);
        if (row.slot < 0) {
            EXPECT_TRUE(bypass);
        } else {
            EXPECT_EQ(plugIn.values[row.slot], row.value);
        }
        if (row.slot != row.trigger) {
            EXPECT_EQ(plugIn.values[row.trigger], 3);
        }
        EXPECT_EQ(saved(), float(row.value)) << "once applied";

        // Applied once each: nothing is left marked for later blocks.
        const int changes = plugIn.changes;
        handOver.applyPending(bypass);
        EXPECT_EQ(plugIn.changes, changes);
    }
}

} // namespace

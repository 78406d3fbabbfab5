#pragma once
// A processor around the test plug-in, initialised as a host would, released after the test.

#include <gtest/gtest.h>

#include <string>

#include "frame/Processor.h"
#include "sdk/vst3/UString.h"
#include "tests/frame/Vst3HostDoubles.h"
#include "tests/frame/Vst3TestPlugIn.h"

namespace vst3test {

using Steinberg::Vst::Sock2VST3::Processor;

class ProcessorTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (processor) {
            processor->terminate();
            processor->release();
        }
        config = TestConfig{};
    }

    // Creates and initialises the processor with the current config.
    Processor& make()
    {
        processor = new Processor();
        EXPECT_EQ(processor->initialize(nullptr), kResultOk);
        plugIn = static_cast<TestPlugIn*>(processor->getPlugIn());
        return *processor;
    }

    // Set-up and activation at a sample rate, as a host does before processing.
    void activate(double sampleRate = 48000.0, int32 maxBlock = 256)
    {
        ProcessSetup setup{kRealtime, kSample32, maxBlock, sampleRate};
        ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
        ASSERT_EQ(processor->setActive(true), kResultOk);
        processor->setProcessing(true);
    }

    std::string text(ParamID id, ParamValue value)
    {
        String128 string{};
        processor->getParamStringByValue(id, value, string);
        return Steinberg::utf16ToUtf8(string);
    }

    ComponentHandler handler;  // outlives the processor, which may hold it
    Processor* processor = nullptr;
    TestPlugIn* plugIn = nullptr;
};

} // namespace vst3test

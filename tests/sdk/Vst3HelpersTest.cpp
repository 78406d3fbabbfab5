// The helper classes of our VST 3 layer: text conversion, typed streams, the class factory
// and the generic parameter classes.
#include <gtest/gtest.h>

#include <memory>

#include "sdk/vst3/IBStreamer.h"
#include "sdk/vst3/MemoryStream.h"
#include "sdk/vst3/Parameters.h"
#include "sdk/vst3/PluginFactory.h"
#include "sdk/vst3/SingleComponentEffect.h"
#include "sdk/vst3/UString.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

TEST(Utf16Text, ConvertsBothWaysAndNeverSplitsAPair)
{
    struct Case {
        const char* utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"Gain", u"Gain"},
        {"-\xE2\x88\x9E", u"-\u221E"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xF0\x9D\x84\x9E", u"\U0001D11E"},  // needs a surrogate pair
        {"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(utf16ToUtf8(c.utf16.c_str()), c.utf8);
    }
    // Each malformed byte becomes one U+FFFD replacement unit, while the well-formed "a" between
    // them is kept.
    EXPECT_EQ(utf8ToUtf16("\xFF" "a\xC3"), u"\uFFFDa\uFFFD");  // malformed bytes
    EXPECT_EQ(utf8ToUtf16(nullptr), u"");

    char16 small[3];
    // The capacity of 3 counts the terminator, so after "a" only one unit is free; the two-unit
    // pair does not fit, and it is dropped rather than cut in half.
    utf8ToUtf16("a\xF0\x9D\x84\x9E", small, 3);  // the pair does not fit: dropped whole
    EXPECT_EQ(std::u16string(small), u"a");
    String128 title;
    // The 300 characters are cut to 127 units so that the terminator still fits in the 128.
    utf8ToUtf16(std::string(300, 'x').c_str(), title, 128);
    EXPECT_EQ(strlen16(title), 127);
}

TEST(BStreamer, ReadsAndWritesTypedValuesAndNoticesShortStreams)
{
    MemoryStream stream;
    IBStreamer out(&stream, kLittleEndian);
    EXPECT_TRUE(out.writeInt64u(1));
    EXPECT_TRUE(out.writeInt32(-2));
    EXPECT_TRUE(out.writeFloat(0.5f));
    EXPECT_TRUE(out.writeDouble(0.25));
    EXPECT_TRUE(out.writeInt16(7));
    // The stream holds 8 + 4 + 4 + 8 + 2 = 26 bytes, with no padding between the values.
    EXPECT_EQ(stream.data().size(), 26u);
    EXPECT_EQ(stream.data()[0], 1);
    // Byte 8 is the first byte of the int32; -2 is 0xFFFFFFFE, and little-endian order puts its
    // low byte 0xFE first.
    EXPECT_EQ(stream.data()[8], 0xFE);

    // Writing left the position at the end, so it is rewound before reading, or the first read
    // would already find nothing.
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    IBStreamer in(&stream, kLittleEndian);
    uint64 version = 0;
    int32 i = 0;
    float f = 0;
    double d = 0;
    int16 s = 0;
    EXPECT_TRUE(in.readInt64u(version) && in.readInt32(i) && in.readFloat(f) && in.readDouble(d) && in.readInt16(s));
    EXPECT_EQ(version, 1u);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(d, 0.25);
    EXPECT_EQ(s, 7);
    EXPECT_FALSE(in.readInt16(s));  // nothing left

    MemoryStream shortStream("\x01\x02\x03", 3);
    IBStreamer shortIn(&shortStream);
    // Three bytes cannot fill a four-byte int32, so the read reports failure.
    EXPECT_FALSE(shortIn.readInt32(i));

    MemoryStream big;
    IBStreamer bigOut(&big, kBigEndian);
    bigOut.writeInt32u(0x01020304u);
    // Big-endian order writes the most significant byte first.
    EXPECT_EQ(big.data(), (std::vector<uint8>{1, 2, 3, 4}));
}

FUnknown* createEffect(void*)
{
    // Converting through one interface names a single FUnknown base for the returned pointer.
    return static_cast<IAudioProcessor*>(new SingleComponentEffect());
}

TEST(PluginFactory, DescribesAndCreatesItsClassesAndForgetsItselfWhenGone)
{
    const FUID cid(0xD6B72470, 0x4336470A, 0xBFFB81FE, 0xD5DA28D1);
    char8 text[33];
    cid.toString(text);
    // The 32 hex digits and a terminator fill the 33 chars, in the order of the four constructor
    // words.
    EXPECT_STREQ(text, "D6B724704336470ABFFB81FED5DA28D1");
    EXPECT_EQ(cid.getLong(2), 0xBFFB81FEu);

    auto* factory = new CPluginFactory(PFactoryInfo("Vendor", "", "", PFactoryInfo::kUnicode));
    // The factory is published globally so that its final release at the end can be seen clearing
    // it.
    gPluginFactory = factory;
    const PClassInfo2 info(cid.toTUID(), PClassInfo::kManyInstances, kVstAudioEffectClass, "Name", 0,
                           PlugType::kFxDelay, "", "1.1.0.0", kVstVersionString);
    EXPECT_TRUE(factory->registerClass(&info, createEffect));
    EXPECT_FALSE(factory->registerClass(&info, createEffect));  // one class per ID
    EXPECT_EQ(factory->countClasses(), 1);

    PClassInfoW wide;
    ASSERT_EQ(factory->getClassInfoUnicode(0, &wide), kResultOk);
    EXPECT_EQ(std::u16string(wide.version), u"1.1.0.0");
    EXPECT_STREQ(wide.subCategories, "Fx|Delay");
    PClassInfo plain;
    // Index 1 lies past the only registered class.
    EXPECT_EQ(factory->getClassInfo(1, &plain), kInvalidArgument);

    void* obj = nullptr;
    ASSERT_EQ(factory->createInstance(cid, IComponent::iid, &obj), kResultOk);
    auto* component = static_cast<IComponent*>(obj);
    EXPECT_EQ(component->release(), 0u);  // the answer held the only reference
    // A non-null value is planted so the failing call can be seen resetting it.
    obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->createInstance(cid, IPlugView::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    const FUID other(1, 2, 3, 4);
    EXPECT_NE(factory->createInstance(other, IComponent::iid, &obj), kResultOk);
    EXPECT_EQ(obj, nullptr);

    factory->release();
    EXPECT_EQ(gPluginFactory, nullptr);
}

TEST(Parameters, RangeAndListMappings)
{
    RangeParameter range(u"Time", 1, u"ms", 0.0, 2000.0, 500.0);
    // The default 500 on the range 0 to 2000 gives 500 / 2000 = 0.25.
    EXPECT_EQ(range.getNormalized(), 0.25);
    EXPECT_EQ(range.toPlain(0.5), 1000.0);
    EXPECT_EQ(range.toNormalized(4000.0), 1.0);
    // Setting the value it already has counts as no change; 7.0 is clamped to 1.0, which is a
    // change.
    EXPECT_FALSE(range.setNormalized(0.25));
    EXPECT_TRUE(range.setNormalized(7.0));
    EXPECT_EQ(range.getNormalized(), 1.0);

    StringListParameter list(u"Mode", 2);
    for (const char16* item : {u"A", u"B", u"C"})
        list.appendString(item);
    // Three strings give 2 steps, so plain = normalized * 2: 0.5 maps to 1, and plain 1 maps back
    // to 0.5.
    EXPECT_EQ(list.getInfo().stepCount, 2);
    EXPECT_EQ(list.toPlain(0.5), 1.0);
    EXPECT_EQ(list.toPlain(1.0), 2.0);
    EXPECT_EQ(list.toNormalized(1.0), 0.5);
    ParamValue n = 0;
    EXPECT_TRUE(list.fromString(u"C", n));
    // "C" is item 2 of the steps 0 to 2, so it maps to normalized 1.0.
    EXPECT_EQ(n, 1.0);

    ParameterContainer container;
    EXPECT_NE(container.addParameter(new RangeParameter(u"X", 9)), nullptr);
    // ID 9 is already taken, so the second parameter is refused and the count stays 1.
    EXPECT_EQ(container.addParameter(new RangeParameter(u"Y", 9)), nullptr);  // IDs are unique
    EXPECT_EQ(container.getParameterCount(), 1);
    EXPECT_EQ(container.getParameterByIndex(1), nullptr);
}

} // namespace

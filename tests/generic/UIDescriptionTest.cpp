// The description reader: its tables, the views it builds for a controller, the input it
// refuses as a whole, the descriptors of the file reader beneath it, and a check of the
// shipped "Sock.uidesc" against the sample filter.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <set>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define VANTREL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTREL_TEST_ASAN 1
#endif
#endif
#ifdef VANTREL_TEST_ASAN
// The address sanitizer's allocator statistics and hooks (not every compiler ships their header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

#include "FifoWatchdog.h"
#include "OpenDescriptors.h"
#include "generic/GenericEditorSupport.h"
#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/RegularFileReader.h"
#include "sdk/vstgui/TextControls.h"
#include "sdk/vstgui/UIDescription.h"
#include "sdk/vstgui/ViewContainer.h"

namespace {

using namespace VSTGUI;

const char* const kSmall = R"(<?xml version="1.0"?>
<vstgui-ui-description version="1">
  <bitmaps><bitmap name="knob" path="generic_knob.png"/><bitmap name="escape" path="../secret.png"/></bitmaps>
  <colors><color name="ink" rgba="#10203040"/><color name="broken" rgba="blue"/></colors>
  <control-tags>
    <control-tag name="Gain" tag="3"/><control-tag name="Huge" tag="99999999999"/><control-tag name="Word" tag="x1"/>
  </control-tags>
  <template name="Editor" size="200, 100" background-color="ink">
    <view class="CTextLabel" origin="10, 20" size="40" title="hello" font-color="nonsense" control-tag="Gain"/>
    <view class="CNoSuchView" origin="0, 0" size="5, 5"/>
    <view class="CViewContainer" origin="50, 0" size="100, 100">
      <view class="CTextLabel" origin="1, 2" size="30, 10" title="inner" font-color="#FF0000"/>
    </view>
  </template>
</vstgui-ui-description>)";

TEST(UIDescriptionReader, TablesOfASmallFile) {
    generic_test::ResourceFolder resources(generic_test::generatedResources());
    UIDescription description("unused");
    ASSERT_TRUE(description.parseText(kSmall, std::strlen(kSmall)));
    EXPECT_EQ(description.getTagForName("Gain"), 3);
    EXPECT_EQ(description.getTagForName("Huge"), -1);  // out of range: no tag
    EXPECT_EQ(description.getTagForName("Word"), -1);
    EXPECT_EQ(description.getTagForName(nullptr), -1);
    CColor color;
    ASSERT_TRUE(description.getColor("ink", color));
    EXPECT_EQ(color, CColor(0x10, 0x20, 0x30, 0x40));
    ASSERT_TRUE(description.getColor("#A0B0C0", color));
    EXPECT_EQ(color, CColor(0xA0, 0xB0, 0xC0, 0xFF));
    color = kGreenCColor;
    EXPECT_FALSE(description.getColor("broken", color));
    EXPECT_FALSE(description.getColor("#12345", color));
    EXPECT_FALSE(description.getColor("#GG0000", color));
    EXPECT_EQ(color, kGreenCColor);

    CBitmap* knob = description.getBitmap("knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->getWidth(), 56);
    EXPECT_STREQ(description.lookupBitmapName(knob), "knob");
    EXPECT_EQ(description.getBitmap("escape"), nullptr);  // paths stay inside the resources
    EXPECT_EQ(description.getBitmap("missing"), nullptr);
    CPoint size;
    ASSERT_TRUE(description.getTemplateSize("Editor", size));
    EXPECT_EQ(size, CPoint(200, 100));
    EXPECT_FALSE(description.getTemplateSize("editor", size));
}

TEST(UIDescriptionReader, PointsReadLikeStrtolWithTheirComma) {
    EXPECT_EQ(UIAttributes::parsePoint("10, 20"), CPoint(10, 20));
    EXPECT_EQ(UIAttributes::parsePoint("-4,7"), CPoint(-4, 7));
    EXPECT_EQ(UIAttributes::parsePoint("40"), CPoint(0, 0));
    EXPECT_EQ(UIAttributes::parsePoint(""), CPoint(0, 0));
    EXPECT_EQ(UIAttributes::parsePoint("x, y"), CPoint(0, 0));
}

class Recorder : public IController {
public:
    void valueChanged(CControl*) override {}
    CView* verifyView(CView* view, const UIAttributes&, const IUIDescription*) override {
        ++verified;
        return view;
    }
    int verified = 0;
};

TEST(UIDescriptionReader, BuildsKnownViewsAndSkipsUnknownOnes) {
    UIDescription description("unused");
    ASSERT_TRUE(description.parseText(kSmall, std::strlen(kSmall)));
    Recorder controller;
    CView* root = description.createView("Editor", &controller);
    ASSERT_NE(root, nullptr);
    auto* container = dynamic_cast<CViewContainer*>(root);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getBackgroundColor(), CColor(0x10, 0x20, 0x30, 0x40));
    ASSERT_EQ(container->getNbViews(), 2);  // the unknown class made nothing
    auto* label = dynamic_cast<CTextLabel*>(container->getView(0));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getText(), "hello");
    EXPECT_EQ(label->getViewSize(), CRect(10, 20, 10, 20));  // size "40" has no comma: empty
    EXPECT_EQ(label->getFontColor(), kWhiteCColor);          // unknown colour: the default
    EXPECT_EQ(label->getTag(), 3);
    auto* inner = dynamic_cast<CViewContainer*>(container->getView(1));
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->getNbViews(), 1);
    EXPECT_EQ(dynamic_cast<CTextLabel*>(inner->getView(0))->getFontColor(), kRedCColor);
    EXPECT_EQ(controller.verified, 4);
    EXPECT_EQ(description.createView("Missing", &controller), nullptr);
    root->forget();
}

std::string nested(int depth) {
    std::string text = "<vstgui-ui-description>";
    for (int i = 0; i < depth; ++i)
        text += "<view>";
    for (int i = 0; i < depth; ++i)
        text += "</view>";
    return text + "</vstgui-ui-description>";
}

std::string withAttributes(int count, size_t valueSize) {
    std::string text = "<vstgui-ui-description><template name=\"Editor\"";
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"" + std::string(valueSize, 'v') + "\"";
    return text + "/></vstgui-ui-description>";
}

// A document type whose internal subset gives the element "view" `defaults` attributes of
// `bytes` bytes each, and a template of `views` empty views: expat hands every view all the
// defaults, so the reader would keep defaults x bytes x views bytes from a small file.
std::string attributeDefaults(int defaults, size_t bytes, int views) {
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE vstgui-ui-description [\n";
    for (int i = 0; i < defaults; ++i)
        text += "<!ATTLIST view d" + std::to_string(i) + " CDATA \"" + std::string(bytes, 'd') + "\">\n";
    text += "]>\n<vstgui-ui-description><template name=\"Editor\" size=\"100, 100\">\n";
    for (int i = 0; i < views; ++i)
        text += "<view/>\n";
    return text + "</template></vstgui-ui-description>";
}

// Runs a piece of work in a child process that may use at most `budgetBytes` more memory than
// it started with, so that work which runs away with memory fails at once instead of taking
// the machine down. The address-sanitizer build reserves terabytes of address space, so there
// the child counts the bytes its allocator hands out; elsewhere its address space is limited
// and its peak is checked afterwards (a failed allocation inside a C library may only show as
// an error that the work reports).
class MemoryBoundedChild {
public:
    enum class End { False, True, OverBudget, Died };

    static End run(const std::function<bool()>& work, size_t budgetBytes) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0)
            return End::Died;
        if (pid == 0)
            _exit(runInChild(work, budgetBytes));
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status))
            return End::Died;
        switch (WEXITSTATUS(status)) {
        case kFalse: return End::False;
        case kTrue: return End::True;
        case kOverBudget: return End::OverBudget;
        default: return End::Died;
        }
    }

    static const char* describe(End end) {
        switch (end) {
        case End::False: return "answered false";
        case End::True: return "answered true";
        case End::OverBudget: return "went over its memory budget";
        case End::Died: return "died";
        }
        return "";
    }

private:
    static constexpr int kFalse = 10, kTrue = 11, kOverBudget = 12;

    static void overBudget() { _exit(kOverBudget); }

    static int runInChild(const std::function<bool()>& work, size_t budgetBytes) {
        std::set_new_handler(overBudget);
#ifdef VANTREL_TEST_ASAN
        s_allocatedLimit = __sanitizer_get_current_allocated_bytes() + budgetBytes;
        __sanitizer_install_malloc_and_free_hooks(onAllocate, onFree);
        return work() ? kTrue : kFalse;
#else
        const size_t start = kibOf("VmSize:") * 1024;
        const rlimit limit{start + budgetBytes, start + budgetBytes};
        if (start == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
            return 1;
        const bool result = work();
        if (kibOf("VmPeak:") * 1024 > start + budgetBytes / 2)
            return kOverBudget;
        return result ? kTrue : kFalse;
#endif
    }

#ifdef VANTREL_TEST_ASAN
    static inline size_t s_allocatedLimit = 0;
    static void onAllocate(const volatile void*, size_t) {
        if (__sanitizer_get_current_allocated_bytes() > s_allocatedLimit)
            overBudget();
    }
    static void onFree(const volatile void*) {}
#else
    // A "Vm...:" line of /proc/self/status, in KiB (0 when missing).
    static size_t kibOf(const char* key) {
        std::ifstream status("/proc/self/status");
        std::string word;
        while (status >> word)
            if (word == key) {
                size_t kib = 0;
                status >> kib;
                return kib;
            }
        return 0;
    }
#endif
};

TEST(UIDescriptionReader, RefusesWholeFilesThatBreakItsRules) {
    const std::string laughs = R"(<?xml version="1.0"?>
<!DOCTYPE d [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>
<vstgui-ui-description><template name="&b;"/></vstgui-ui-description>)";
    const std::string external = R"(<?xml version="1.0"?>
<!DOCTYPE d [<!ENTITY e SYSTEM "file:///etc/passwd">]>
<vstgui-ui-description><template name="&e;"/></vstgui-ui-description>)";
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    } const cases[] = {
        {"well-formed", "<vstgui-ui-description><template name=\"Editor\"/></vstgui-ui-description>", true},
        {"empty", "", false},
        {"not closed", "<vstgui-ui-description><template name=\"Editor\">", false},
        {"other root", "<html><template name=\"Editor\"/></html>", false},
        {"internal entities", laughs, false},
        {"external entity", external, false},
        {"undeclared entity", "<vstgui-ui-description a=\"&x;\"/>", false},
        {"attribute defaults", attributeDefaults(2, 16, 3), false},
        {"element declarations only", "<!DOCTYPE vstgui-ui-description [<!ELEMENT view ANY>]><vstgui-ui-description/>",
         false},
        {"document type without internal subset",
         "<!DOCTYPE vstgui-ui-description SYSTEM \"none.dtd\"><vstgui-ui-description/>", true},
        {"depth within bounds", nested(62), true},
        {"too deep", nested(64), false},
        {"attributes within bounds", withAttributes(63, 16), true},  // with its name: 64
        {"too many attributes", withAttributes(64, 16), false},
        {"attribute too long", withAttributes(1, 5000), false},
        {"too large", "<vstgui-ui-description>" + std::string((1u << 20) + 1, ' ') + "</vstgui-ui-description>",
         false},
        {"bytes after the root", "<vstgui-ui-description/><x/>", false},
    };
    for (const Case& c : cases) {
        UIDescription description("unused");
        EXPECT_EQ(description.parseText(c.text.data(), c.text.size()), c.accepted) << c.what;
        EXPECT_EQ(description.isParsed(), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_TRUE(description.getTemplateNames().empty()) << c.what;
        }
    }
    // 346 KB that would become 3.6 GB of attributes: refused before it grows, so well within
    // a budget of 128 MB (and quickly) even if the refusal should break.
    const std::string defaults = attributeDefaults(60, 4000, 15000);
    const auto end = MemoryBoundedChild::run(
        [&] {
            UIDescription description("unused");
            return description.parseText(defaults.data(), defaults.size());
        },
        size_t{128} << 20);
    EXPECT_TRUE(end == MemoryBoundedChild::End::False)
        << "the reader, given attribute defaults for 15,000 views, " << MemoryBoundedChild::describe(end);
}

TEST(UIDescriptionReader, AFileThatCannotBeFoundIsRefused) {
    generic_test::ResourceFolder resources(generic_test::generatedResources());
    UIDescription missing("NoSuch.uidesc");
    EXPECT_FALSE(missing.parse());
    UIDescription shipped("Sock.uidesc");
    EXPECT_TRUE(shipped.parse());
}

// A folder of the test's own under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-uidesc-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Whatever stands in a bundle's place, opening its description must not wait: a FIFO waits
// in open() for a writer that never comes, a folder or a device is no description.
TEST(UIDescriptionReader, AFifoOrFolderInTheFilesPlaceIsRefusedWithoutWaiting) {
    ScratchFolder folder;
    const std::string fifo = folder.file("Sock.uidesc");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    bool parsed = true;
    EXPECT_TRUE(vantrel_test::runsWithoutWaitingOnFifo(fifo, [&] { parsed = UIDescription(fifo).parse(); }))
        << "the reader waited on the FIFO";
    EXPECT_FALSE(parsed);
    std::filesystem::create_directory(folder.file("Folder.uidesc"));
    for (const std::string& path : {folder.file("Folder.uidesc"), std::string("/dev/zero")})
        EXPECT_FALSE(UIDescription(path).parse()) << path;
}

// A description file is read whole up to the reader's bound and refused beyond it.
TEST(UIDescriptionReader, FilesUpToTheSizeBoundAreReadAndLargerOnesRefused) {
    ScratchFolder folder;
    UIDescriptionLimits limits;
    limits.maxFileBytes = 4096;
    const std::string head = "<vstgui-ui-description><template name=\"Editor\"/>";
    const std::string tail = "</vstgui-ui-description>";
    for (size_t size : {limits.maxFileBytes, limits.maxFileBytes + 1}) {
        const std::string path = folder.file(std::to_string(size) + ".uidesc");
        std::ofstream(path, std::ios::binary) << head << std::string(size - head.size() - tail.size(), ' ') << tail;
        ASSERT_EQ(std::filesystem::file_size(path), size);
        UIDescription description(path, limits);
        EXPECT_EQ(description.parse(), size <= limits.maxFileBytes) << size;
        EXPECT_EQ(description.getTemplateNames().size(), size <= limits.maxFileBytes ? 1u : 0u) << size;
    }
}

// Descriptions, presets and settings all come through the file reader, once per click or
// editor open: whether it gives back the text or refuses the file, it must hand back its
// descriptor, or the process runs out of them after about a thousand clicks. The watchdog
// frees a reader that would wait on the FIFO, so that it fails instead of hanging.
TEST(RegularFileReader, KeepsNoDescriptorOpenWhetherItReadsOrRefuses) {
    ScratchFolder folder;
    const size_t bound = 64;
    const std::string atBound(bound, 'a');
    std::ofstream(folder.file("small"), std::ios::binary) << "<text/>";
    std::ofstream(folder.file("at-bound"), std::ios::binary) << atBound;
    std::ofstream(folder.file("over-bound"), std::ios::binary) << atBound << 'b';
    std::filesystem::create_directory(folder.file("folder"));
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0644), 0);
    struct Case {
        const char* what;
        std::string path;
        std::optional<std::string> text;
    } const cases[] = {
        {"small file", folder.file("small"), "<text/>"},
        {"file at the bound", folder.file("at-bound"), atBound},
        {"file over the bound", folder.file("over-bound"), std::nullopt},
        {"missing file", folder.file("missing"), std::nullopt},
        {"folder", folder.file("folder"), std::nullopt},
        {"FIFO", folder.file("fifo"), std::nullopt},
        {"device", "/dev/null", std::nullopt},
    };
    for (const Case& c : cases) {
        const int before = vantrel_test::openDescriptors();
        const bool waited = !vantrel_test::runsWithoutWaitingOnFifo(folder.file("fifo"), [&] {
            for (int read = 0; read < 20; ++read)
                EXPECT_EQ(ReadRegularFile(c.path, bound), c.text) << c.what;
        });
        EXPECT_FALSE(waited) << c.what;
        EXPECT_EQ(vantrel_test::openDescriptors(), before) << "descriptors left open by 20 reads of the " << c.what;
    }
}

// Walks every element of a template.
template <class F>
void forEachNode(const UIDescription::Node& node, F&& visit) {
    visit(node);
    for (const auto& child : node.children)
        forEachNode(*child, visit);
}

TEST(ShippedDescription, NamesOnlyWhatTheSampleFilterAndTheFrameworkProvide) {
    generic_test::ResourceFolder resources(generic_test::generatedResources());
    generic_test::ProcessorFixture fixture;
    UIDescription description("Sock.uidesc");
    ASSERT_TRUE(description.parse());
    const UIDescription::Node* editor = description.getTemplateNode("Editor");
    ASSERT_NE(editor, nullptr);

    for (const auto& [name, tag] : description.getControlTags())
        EXPECT_NE(fixture.processor->getParameterObject(static_cast<Steinberg::Vst::ParamID>(tag)), nullptr)
            << "tag " << name << " is no host parameter";

    const std::set<std::string> builtIn = {"SockKickButton", "SockKickButtonDU", "SockKickButtonU", "SockKickButtonD",
                                           "TrackPad", "Joystick", "UnitsEdit", "UnitsLabel", "MeterView",
                                           "InvertedMeterView"};
    const std::set<std::string> subControllers = {"VectorJoystick", "TrackPad_X0_Y1"};
    std::set<std::string> recordNames;
    for (int i = 0; i < fixture.plugIn().m_controlList.count(); ++i)
        recordNames.insert(fixture.plugIn().m_controlList.getAt(i)->name);

    forEachNode(*editor, [&](const UIDescription::Node& node) {
        const UIAttributes& a = node.attributes;
        const std::string* custom = a.getAttributeValue("custom-view-name");
        const std::string* tag = a.getAttributeValue("control-tag");
        if (tag) {
            EXPECT_NE(description.getTagForName(tag->c_str()), -1) << "undeclared tag " << *tag;
        }
        if (const std::string* sub = a.getAttributeValue("sub-controller")) {
            EXPECT_TRUE(subControllers.count(*sub)) << *sub;
        }
        if (custom) {
            const bool meter = custom->find("MeterView") != std::string::npos;
            EXPECT_TRUE(builtIn.count(*custom) || custom->find("AnalogMeterView") != std::string::npos) << *custom;
            if (meter) {
                EXPECT_TRUE(tag && recordNames.count(*tag)) << "a meter finds its ballistics by record name";
            }
            for (const char* picture : {"bitmap", "off-bitmap"}) {
                if (const std::string* name = a.getAttributeValue(picture)) {
                    EXPECT_TRUE(std::filesystem::exists(generic_test::generatedResources() + "/" + *name + ".png"))
                        << *name;
                }
            }
        } else if (const std::string* bitmap = a.getAttributeValue("bitmap")) {
            EXPECT_NE(description.getBitmap(bitmap->c_str()), nullptr) << *bitmap;
        }
    });
}

} // namespace

// The editor window: sizes per scale, the view tree in z-order, the control map, rebuilds.

#include "editor/EditorTestSupport.h"

namespace editor_test {
namespace {

TEST(EditorWindow, OpensAndRenders)
{
    OpenEditor window;
    ASSERT_NE(window.editor().getFrame(), nullptr);
    EXPECT_EQ(window.editor().getFrame()->getNbViews(), 22);
    window.saveRender("smoke");
}

}  // namespace
}  // namespace editor_test

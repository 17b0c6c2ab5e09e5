// The test shell stands for one run of the program: the settings the program keeps for its
// whole process start each shell as the program would start them.
#include "tests/app/gui/ShellFixture.h"

#include <gtest/gtest.h>

#include "app/gui/TopHalfPanel.h"
#include "view/gui/GLResources.h"
#include "view/gui/MainGLCanvas.h"

using shelltest::Shell;
using testsupport::TempDir;

// A test that sets the buffer size, the line width or the wide buffers' side for its shell
// leaves them to that shell: the next one's views draw with the values registered before
// (which the view tests of sequence frames and of scene passes compare pictures at).
TEST(ShellHarness, RenderSettingsSetInOneShellAreGoneInTheNext) {
    CreateGLResources();
    const unsigned index = GoRenderConfig.bufferSizeIndex.value;
    const float lineWidth = GoRenderConfig.lineWidth.value;
    const int wideSide = WideBufferSide();
    const int bufferSide = RenderBufferSize();
    TempDir dir;
    {
        Shell first(dir.File("Pelthorn3Configure.txt"));
        GoRenderConfig.bufferSizeIndex.value = index == 0 ? 1 : 0;
        GoRenderConfig.lineWidth.value = lineWidth + 2;
        SetWideBufferSide(wideSide == 256 ? 512 : 256);
        ASSERT_NE(first.frame->GetTopPanel()->View(0)->BufferSize(0), bufferSide);
    }
    Shell next(dir.File("Pelthorn3Configure.txt"));
    EXPECT_EQ(next.frame->GetTopPanel()->View(0)->BufferSize(0), bufferSide);
    EXPECT_EQ(GoRenderConfig.bufferSizeIndex.value, index);
    EXPECT_EQ(GoRenderConfig.lineWidth.value, lineWidth);
    EXPECT_EQ(WideBufferSide(), wideSide);
}

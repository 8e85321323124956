// The tests' answerer of message boxes: it presses the button asked for,
// and a box without that button fails the test at once instead of waiting.
#include "TestFixtures.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

namespace {

// The statement that gtest checks for a failure sees no local variable.
int g_nResult = 0;

TEST(MessageBoxAnswerer, PressesTheButtonAskedForOrTheFirst)
{
    CMessageBoxAnswerer boxes;
    boxes.m_nAnswer = IDNO;
    EXPECT_EQ(MessageBoxA(NULL, "Load it?", "Question", MB_YESNO), IDNO);
    boxes.m_nAnswer = 0;
    EXPECT_EQ(MessageBoxA(NULL, "Load it?", "Question", MB_YESNO), IDYES);
    ASSERT_EQ(boxes.m_boxes.size(), 2u);
    EXPECT_EQ(boxes.m_boxes[0].caption, "Question");
    EXPECT_EQ(boxes.m_boxes[0].text, "Load it?");
}

TEST(MessageBoxAnswerer, BoxWithoutTheButtonAskedForFailsTheTestAndCloses)
{
    CMessageBoxAnswerer boxes;
    boxes.m_nAnswer = IDYES;
    EXPECT_NONFATAL_FAILURE(g_nResult = MessageBoxA(NULL, "Nothing to ask", "Notice", MB_OK),
                            "has no button 6");
    EXPECT_EQ(g_nResult, IDOK) << "closed with the button it has";
    ASSERT_EQ(boxes.m_boxes.size(), 1u);
    EXPECT_EQ(boxes.m_boxes[0].text, "Nothing to ask");
}

} // namespace

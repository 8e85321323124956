// Assertions and traces in code built without _DEBUG: ASSERT and TRACE
// evaluate nothing and say nothing, VERIFY still evaluates its expression.
#undef _DEBUG
#include <afxwin.h>
#include <gtest/gtest.h>

#include "debug_output.h"
#include "message_box_answer.h"

namespace {

TEST(ReleaseAssertions, AssertAndTraceAreSilentAndVerifyEvaluates)
{
    MessageBoxAnswer answer(IDIGNORE);
    CDebugOutput output;
    int nCalls = 0;
    ASSERT(++nCalls == 3);
    ASSERT_VALID((const CObject*)NULL);
    TRACE("%d\n", ++nCalls);
    TRACE0("text");
    TRACE1("%d", ++nCalls);
    TRACE2("%d %d", ++nCalls, ++nCalls);
    TRACE3("%d %d %d", 1, 2, ++nCalls);
    VERIFY(++nCalls == 1);
    EXPECT_EQ(1, nCalls);
    EXPECT_EQ("", answer.strCaption) << "no box";
    EXPECT_EQ("", output.GetText());
}

} // namespace

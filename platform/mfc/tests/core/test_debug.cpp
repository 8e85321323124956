// Assertions and traces in code built with _DEBUG: a failed assertion asks
// the user, a passing one is silent, VERIFY's expression is always
// evaluated, and TRACE's text reaches the debugger.
#define _DEBUG
#include <afxwin.h>
#include <gtest/gtest.h>

#include "debug_output.h"
#include "message_box_answer.h"

namespace {

TEST(DebugAssertions, AFailedAssertionAsksAndIgnoreGoesOn)
{
    MessageBoxAnswer answer(IDIGNORE);
    const int nLine = __LINE__ + 1;
    ASSERT(1 + 1 == 3);
    EXPECT_EQ("Assertion Failed!", answer.strCaption);
    EXPECT_NE(std::string::npos, answer.strText.find("test_debug.cpp")) << "[" << answer.strText << "]";
    EXPECT_NE(std::string::npos, answer.strText.find("Line: " + std::to_string(nLine))) << answer.strText;
}

TEST(DebugAssertions, PassingAssertionsAreSilentAndVerifyEvaluates)
{
    MessageBoxAnswer answer(IDIGNORE);
    int nCalls = 0;
    ASSERT(++nCalls == 1);
    VERIFY(++nCalls == 2);
    CObject* pObject = new CCmdTarget;
    ASSERT_VALID(pObject);
    delete pObject;
    EXPECT_EQ(2, nCalls);
    EXPECT_EQ("", answer.strCaption) << "no box";

    const CObject* pNone = NULL;
    ASSERT_VALID(pNone);
    EXPECT_EQ("Assertion Failed!", answer.strCaption) << "a NULL object is not valid";
}

TEST(DebugAssertions, TraceHandsItsTextToTheDebugger)
{
    CDebugOutput output;
    int nCalls = 0;
    TRACE("%s has %d rows\n", "QX1AAA's list", ++nCalls);
    TRACE0("plain ");
    TRACE1("%d ", 1);
    TRACE2("%d %s ", 2, "two");
    TRACE3("%d %d %d", 1, 2, 3);
    EXPECT_EQ(1, nCalls);
    EXPECT_EQ("QX1AAA's list has 1 rows\nplain 1 2 two 1 2 3", output.GetText());
}

} // namespace

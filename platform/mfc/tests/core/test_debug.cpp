// Assertions in code built with _DEBUG: a failed one asks the user, a
// passing one is silent, and VERIFY's expression is always evaluated.
#define _DEBUG
#include <afxwin.h>
#include <gtest/gtest.h>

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

} // namespace

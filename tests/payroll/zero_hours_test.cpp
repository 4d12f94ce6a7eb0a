// A payment of no hours is asked about before anything is posted; the hours are read as
// the calculation reads them.
#include <gtest/gtest.h>

#include "payroll/payroll.h"
#include "payroll/zero_hours.h"
#include "../core/register_test_support.h"

namespace quillary {
namespace {

using test::ScriptedPrompt;

TEST(ZeroHours, AskedOnlyWhenBothBoxesHoldNoHours) {
    struct Case {
        const char* regular;
        const char* overtime;
        bool asked;
    };
    const Case cases[] = {
        {"0", "0", true},     {"", "", true},       {" 0.0 ", "0", true}, {"", "0", true},
        {"0", "1.5", false},  {"38", "0", false},   {"0.25", "", false},
        {"forty", "0", false},  // no number: the calculation refuses it with its own message
    };
    for (const Case& c : cases) {
        ScriptedPrompt prompt;
        prompt.answerTo[Question::ZeroHours] = Answer::No;
        PaymentEntry entry;
        entry.regularHours = c.regular;
        entry.overtimeHours = c.overtime;
        EXPECT_EQ(ConfirmZeroHours(entry, prompt), !c.asked) << c.regular << "|" << c.overtime;
        EXPECT_EQ(prompt.asked.size(), c.asked ? 1u : 0u) << c.regular << "|" << c.overtime;
        ASSERT_EQ(prompt.shown.size(), c.asked ? 1u : 0u) << c.regular << "|" << c.overtime;
        if (c.asked) {
            EXPECT_EQ(prompt.shown[0].text, kZeroHoursQuestion);
            EXPECT_EQ(prompt.shown[0].buttons, Buttons::YesNo);
            EXPECT_TRUE(prompt.shown[0].defaultNo);
        }
    }
    ScriptedPrompt yes;
    yes.answerTo[Question::ZeroHours] = Answer::Yes;
    EXPECT_TRUE(ConfirmZeroHours(PaymentEntry{"01/09/98", "0", "0", "", "", false}, yes));
}

}  // namespace
}  // namespace quillary

#include "core/money.h"

#include <gtest/gtest.h>

#include "core/convert.h"

namespace quillary {
namespace {

struct ToMoneyCase {
    double in;
    std::int64_t raw;
};

TEST(Money, ToMoneyRoundsTheExactBinaryValue) {
    // No double lies exactly half-way between two ten-thousandths, so the exact binary
    // value decides: 0.00015 is stored a hair below the half, 1.00005 a hair above.
    const ToMoneyCase cases[] = {
        {0.0, 0},
        {12.5, 125000},
        {0.00005, 1},
        {0.00015, 1},
        {-0.00015, -1},
        {0.00025, 3},
        {1.00005, 10001},
        {2.00005, 20000},
        {0.062, 620},
        {static_cast<double>(0.062f), 620},
        {static_cast<double>(0.0145f), 145},
        {293.332, 2933320},
        {-19.76784, -197678},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToMoney(c.in).Raw(), c.raw) << c.in;
    }
}

TEST(Money, ProductRoundsHalfToEven) {
    // 400.00 x 0.0620 = 24.80 exactly; 333.33 x 0.0620 = 20.66646 -> 20.6665.
    EXPECT_EQ((Money::FromDollars(400) * ToMoney(0.062)).Raw(), 248000);
    EXPECT_EQ((Money::FromCents(33333) * ToMoney(0.062)).Raw(), 206665);
    EXPECT_EQ((Money::FromCents(33333) * ToMoney(0.0145)).Raw(), 48333);
    // 0.0001 x 0.5 = 0.00005, a tie: to even (0); 0.0003 x 0.5 = 0.00015 -> 0.0002.
    EXPECT_EQ((Money::FromRaw(1) * Money::FromRaw(5000)).Raw(), 0);
    EXPECT_EQ((Money::FromRaw(3) * Money::FromRaw(5000)).Raw(), 2);
    EXPECT_EQ((Money::FromRaw(-3) * Money::FromRaw(5000)).Raw(), -2);
}

TEST(Money, DisplayRoundingIsHalfAwayFromZero) {
    EXPECT_EQ(RoundToCents(Money::FromRaw(23750)).Raw(), 23800);    // 2.375 -> 2.38
    EXPECT_EQ(RoundToCents(Money::FromRaw(-23750)).Raw(), -23800);
    EXPECT_EQ(RoundToCents(Money::FromRaw(445620)).Raw(), 445600);  // 44.562 -> 44.56
    EXPECT_EQ(RoundToWholeDollars(Money::FromRaw(25000)).Raw(), 30000);
    EXPECT_EQ(RoundToWholeDollars(Money::FromRaw(-25000)).Raw(), -30000);
    EXPECT_EQ(RoundToWholeDollars(Money::FromRaw(24999)).Raw(), 20000);
}

}  // namespace
}  // namespace quillary

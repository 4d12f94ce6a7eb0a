/*
 * Pins down the arithmetic of amounts kept as 64-bit counts of ten-thousandths of a dollar. Three
 * roundings are kept apart: a double goes to the nearest count by its exact binary value, a
 * product's tie goes to the even count, and a displayed amount's tie goes away from zero. Results
 * too large for the range stop at its ends, whether they come from arithmetic, from a double or
 * from cell text. Expected values are raw counts, so a difference of one ten-thousandth shows.
 */
#include "core/money.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/convert.h"

namespace quillary {
namespace {

struct ToMoneyCase {
    double in;
    std::int64_t raw;
};

// Scaling by 10000 in double arithmetic can land on the half itself and lose the side the value
// was on. The rates widened from float differ slightly from their decimal values, but by far less
// than half a count, so 0.062f still gives 620.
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
    // 3333300 x 145 / 10000 = 48332.85, which rounds to 48333, or 4.8333.
    EXPECT_EQ((Money::FromCents(33333) * ToMoney(0.0145)).Raw(), 48333);
    // 0.0001 x 0.5 = 0.00005, a tie: to even (0); 0.0003 x 0.5 = 0.00015 -> 0.0002.
    EXPECT_EQ((Money::FromRaw(1) * Money::FromRaw(5000)).Raw(), 0);
    EXPECT_EQ((Money::FromRaw(3) * Money::FromRaw(5000)).Raw(), 2);
    EXPECT_EQ((Money::FromRaw(-3) * Money::FromRaw(5000)).Raw(), -2);
}

TEST(Money, DisplayRoundingIsHalfAwayFromZero) {
    EXPECT_EQ(RoundToCents(Money::FromRaw(23750)).Raw(), 23800);    // 2.375 -> 2.38
    // The mirror of the line before: adding a half and rounding down would give -2.37 here.
    EXPECT_EQ(RoundToCents(Money::FromRaw(-23750)).Raw(), -23800);
    EXPECT_EQ(RoundToCents(Money::FromRaw(445620)).Raw(), 445600);  // 44.562 -> 44.56
    EXPECT_EQ(RoundToWholeDollars(Money::FromRaw(25000)).Raw(), 30000);
    EXPECT_EQ(RoundToWholeDollars(Money::FromRaw(-25000)).Raw(), -30000);
    // 2.4999 goes to 2 in one step; rounding to cents first would make it 2.50 and then 3.
    EXPECT_EQ(RoundToWholeDollars(Money::FromRaw(24999)).Raw(), 20000);
}

// A damaged file can put any count into memory; no operation on it is undefined, and a
// result beyond the 64-bit range sticks at the largest count of its sign.
TEST(Money, ArithmeticStopsAtTheLargestCount) {
    // The minimum can be held, as min + max = -1 shows, but a result that sticks below zero stops
    // at -kMax, one count above it.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = Money::kMaxRaw;
    const Money min = Money::FromRaw(kMin), max = Money::FromRaw(kMax), one = Money::FromRaw(1);
    struct Case {
        const char* what;
        Money result;
        std::int64_t raw;
    };
    // The nearest whole dollar to the maximum, 922337203685478, does not fit, so the expected
    // result is the one below it, 922337203685477. The nearest cent does fit and needs no such
    // step.
    const Case cases[] = {
        {"-min", -min, kMax},
        {"-max", -max, -kMax},
        {"max + 1", max + one, kMax},
        {"min - 1", min - one, -kMax},
        {"min + -1", min + (-one), -kMax},
        {"max - -1", max - (-one), kMax},
        {"min + max", min + max, -1},
        {"max x 2", max * 2, kMax},
        {"min x -1", min * -1, kMax},
        {"max x -3", max * -3, -kMax},
        {"max x max", max * max, kMax},
        {"max x -max", max * (-max), -kMax},
        {"min x 1.0000", min * Money::FromDollars(1), -kMax},
        {"dollars beyond the range", Money::FromDollars(kMax / 100), kMax},
        {"cents beyond the range", Money::FromCents(kMin / 10), -kMax},
        {"RoundToCents(min)", RoundToCents(min), -9223372036854775800},
        {"RoundToCents(max)", RoundToCents(max), 9223372036854775800},
        {"RoundToWholeDollars(min)", RoundToWholeDollars(min), -9223372036854770000},
        {"RoundToWholeDollars(max)", RoundToWholeDollars(max), 9223372036854770000},
        {"ToMoney(infinity)", ToMoney(std::numeric_limits<double>::infinity()), kMax},
        {"ToMoney(-infinity)", ToMoney(-std::numeric_limits<double>::infinity()), -kMax},
        {"ToMoney(NaN)", ToMoney(std::numeric_limits<double>::quiet_NaN()), 0},
        {"ToMoney(1e300)", ToMoney(1e300), kMax},
        {"ToMoney(-1e15)", ToMoney(-1e15), -kMax},
        {"ToMoney(9e14)", ToMoney(9e14), 9000000000000000000},
        {"ToMoney(max double)", ToMoney(std::numeric_limits<double>::max()), kMax},
        {"ToMoney(smallest double)", ToMoney(std::numeric_limits<double>::denorm_min()), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result.Raw(), c.raw) << c.what;
}

TEST(Money, CellTextBeyondTheRangeReadsAsTheLargestCount) {
    EXPECT_EQ(CellMoney(std::string(40, '9')).Raw(), Money::kMaxRaw);
    // Parentheses make the amount negative, so it sticks at the lower end.
    EXPECT_EQ(CellMoney("($" + std::string(30, '9') + ".99)").Raw(), -Money::kMaxRaw);
    EXPECT_EQ(CellMoney("922337203685477.5807").Raw(), Money::kMaxRaw);
    // These digits are exactly the 64-bit minimum, yet the result is -kMaxRaw, the same lower end
    // as in arithmetic; the line before reaches the maximum exactly.
    EXPECT_EQ(CellMoney("-922337203685477.5808").Raw(), -Money::kMaxRaw);
}

}  // namespace
}  // namespace quillary

// Texts to numbers, numbers to display texts, and dates.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/convert.h"
#include "core/dates.h"
#include "core/error.h"
#include "core/format.h"

namespace quillary {
namespace {

// Runs the text, number and date functions over tables of literal inputs and exact expected
// results. Strict reading refuses a text unless all of it, blanks around it aside, is a plain
// number, while cell reading takes the leading number and falls back to 0. Money is checked in raw
// ten-thousandths, and dates are day numbers in which 35796 is 1 January 1998. The later date
// tests get their days through ParseDate, so an error there shows in them too. Only the clock test
// changes anything outside itself, an environment variable it puts back at the end.
TEST(Convert, StrictAcceptsOnlyPlainNumbers) {
    struct {
        const char* text;
        std::optional<double> number;
        std::optional<std::int16_t> whole;
    } cases[] = {
        {"3", 3.0, 3},
        {"  -2.5 ", -2.5, -2},  // halves go to the even neighbour
        {"2.5", 2.5, 2},
        {"3.5", 3.5, 4},
        {"+7", 7.0, 7},
        {".5", 0.5, 0},
        {"32767", 32767.0, 32767},
        {"32768", 32768.0, std::nullopt},  // does not fit 16 bits
        {"-32768", -32768.0, -32768},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
        {"x", std::nullopt, std::nullopt},
        {"1,000", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
        {"3 4", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"5.", 5.0, 5},
        {"007", 7.0, 7},
        {"..5", std::nullopt, std::nullopt},
        {"5-", std::nullopt, std::nullopt},
        {"999999999999999", 999999999999999.0, std::nullopt},      // the longest text read inline
        {"1234567890123456", 1234567890123456.0, std::nullopt},    // one digit more: the full way
        {"12345678901234.5", 12345678901234.5, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryStrictNumber(c.text), c.number) << '"' << c.text << '"';
        EXPECT_EQ(TryStrictWhole(c.text), c.whole) << '"' << c.text << '"';
    }
    EXPECT_THROW(StrictWhole("abc"), QuillaryError);
    try {
        StrictNumber("");
    } catch (const QuillaryError& e) {
        EXPECT_EQ(e.Number(), 13);
    }
}

// The short plain texts every calculation reads take an inline way of their own; it must
// give what the full reading and the C library give, bit for bit, wherever the point is.
TEST(Convert, ShortPlainNumbersReadAsTheFullWayReadsThem) {
    std::uint64_t seed = 0x9e3779b97f4a7c15u;
    // A linear congruential generator with a fixed start, so a failing text comes up again on
    // every run. The shift keeps the top 31 bits: the low bits of such a generator repeat after
    // very few steps and would spoil the small remainders taken below.
    const auto next = [&] { return (seed = seed * 6364136223846793005u + 1442695040888963407u) >> 33; };
    for (int n = 0; n < 20000; ++n) {
        const std::size_t length = 1 + next() % 15;
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('0' + next() % 10);
        if (next() % 4 != 0) text.insert(next() % (length + 1), 1, '.');
        // Fifteen digits and a point make 16 characters, one more than the inline way reads.
        // Dropping the last one keeps the text within it; if that was the point, plain digits
        // remain.
        if (text.size() > 15) text.pop_back();
        const std::optional<double> inline_ = TryStrictNumber(text);
        const std::optional<double> full = convert_detail::TryStrictNumberInFull(text);
        ASSERT_EQ(inline_.has_value(), full.has_value()) << text;
        if (!full) continue;
        // Comparing bits also tells 0.0 from -0.0. Equality is a fair demand: 15 digits and the
        // power of ten below them are both exact as doubles, so a single division can give the
        // correctly rounded value.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*inline_), std::bit_cast<std::uint64_t>(*full)) << text;
        EXPECT_EQ(*inline_, std::strtod(text.c_str(), nullptr)) << text;
    }
}

TEST(Convert, StrictMoneyIsExact) {
    EXPECT_EQ(TryStrictMoney("7.3333")->Raw(), 73333);
    EXPECT_EQ(TryStrictMoney("25.25")->Raw(), 252500);
    // In raw units this is -0.5, halfway between -1 and 0. The next text is 1.5 and goes to the
    // even 2, and 0.000151 is 1.51, past the tie, and rounds up anyway.
    EXPECT_EQ(TryStrictMoney("-0.00005")->Raw(), 0);   // a tie goes to even
    EXPECT_EQ(TryStrictMoney("0.00015")->Raw(), 2);
    EXPECT_EQ(TryStrictMoney("0.000151")->Raw(), 2);
    EXPECT_FALSE(TryStrictMoney("$5").has_value());
}

TEST(Convert, CellValueReadsDisplayedAmounts) {
    // Parentheses make the number negative, and the dollar sign and commas inside them are passed
    // over. Headings and empty cells give 0.0, so the result alone does not tell them from a true
    // zero.
    struct {
        const char* text;
        double value;
    } cases[] = {
        {"1234.50", 1234.5}, {"($1,234.50)", -1234.5}, {"($12.34)", -12.34}, {"-12.34", -12.34},
        {"Gross", 0.0},      {"", 0.0},                {"  42abc", 42.0},     {"1/09/98", 1.0},
        {"Cash", 0.0},       {"12.5.6", 12.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(CellValue(c.text), c.value) << c.text;
        EXPECT_EQ(CellMoney(c.text), ToMoney(c.value)) << c.text;
    }
}

TEST(Format, DisplayFormats) {
    auto m = [](std::int64_t raw) { return Money::FromRaw(raw); };
    // Only a negative amount gets parentheses, a dollar sign and commas. The whole column takes
    // halves away from zero, 1234.5 to 1235, unlike strict reading, where 2.5 becomes 2. The sign
    // is settled after rounding: raw -10 is -0.001 and shows as a plain 0.00, or as nothing in the
    // whole column.
    struct {
        Money value;
        const char* amount;
        const char* total;
        const char* hours;
        const char* whole;
        const char* dollars;
    } cases[] = {
        {m(12345000), "1234.50", "1234.50", "1234.5", "1235", "$1234.50"},
        {m(-12345000), "($1,234.50)", "-1234.50", "-1234.5", "-1235", "-$1234.50"},
        {m(23750), "2.38", "2.38", "2.38", "2", "$2.38"},
        {m(-123400), "($12.34)", "-12.34", "-12.34", "-12", "-$12.34"},
        {m(0), "0.00", "0.00", "0.0", "", "$.00"},
        {m(400000), "40.00", "40.00", "40.0", "40", "$40.00"},
        {m(72500), "7.25", "7.25", "7.25", "7", "$7.25"},
        {m(-10), "0.00", "0.00", "0.0", "", "$.00"},
        {m(12345678900000), "1234567890.00", "1234567890.00", "1234567890.0", "1234567890", "$1234567890.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatAmount(c.value), c.amount);
        EXPECT_EQ(FormatTotal(c.value), c.total);
        EXPECT_EQ(FormatHours(c.value), c.hours);
        EXPECT_EQ(FormatWhole(c.value), c.whole);
        EXPECT_EQ(FormatDollars(c.value), c.dollars);
    }
    EXPECT_EQ(FormatAmount(-1234567.891), "($1,234,567.89)");
    EXPECT_EQ(FormatFixed4(m(-123400)), "-12.3400");
    EXPECT_EQ(FormatFixed4(m(5)), "0.0005");
    // The float must be shortened as a float; widened to double first, it would show as 0.27000001
    // and further digits.
    EXPECT_EQ(ShortestDecimal(0.27f), "0.27");
    EXPECT_EQ(ShortestDecimal(0.1), "0.1");
}

TEST(Dates, SerialNumbersAndTexts) {
    // Two-digit years from 30 up fall in the 1900s and those up to 29 in the 2000s, as the
    // neighbouring rows for 29 and 30 show.
    struct {
        const char* text;
        std::optional<int> serial;
    } cases[] = {
        {"01/01/98", 35796}, {"1/01/98", 35796},  {"12/31/98", 36160}, {"02/29/00", 36585},
        {"01/01/29", 47119}, {"01/01/30", 10959}, {"12/30/99", 36524}, {"13/01/98", std::nullopt},
        {"02/30/98", std::nullopt}, {"00/10/98", std::nullopt}, {"02/29/98", std::nullopt},
        {"__/__/__", std::nullopt}, {"", std::nullopt}, {"1/1/1998", 35796}, {"01-01-98", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDate(c.text), c.serial) << c.text;
    EXPECT_EQ(FormatDateShort(35796), "1/01/98");
    EXPECT_EQ(FormatDateLong(35796), "01/01/98");
    // Day 0 is 30 December 1899. Its text does not lead back to it, since ParseDate reads 12/30/99
    // as 1999, day 36524.
    EXPECT_EQ(FormatDateShort(0), "12/30/99");
    EXPECT_EQ(FormatDateLong(36585), "02/29/00");
    for (int serial = 0; serial < 80000; serial += 37) {
        EXPECT_EQ(SerialFromCivil(CivilFromSerial(serial)), serial);
    }
    EXPECT_EQ(QuarterOf(*ParseDate("03/31/98")), 1);
    EXPECT_EQ(QuarterOf(*ParseDate("04/01/98")), 2);
    EXPECT_EQ(QuarterOf(*ParseDate("12/31/98")), 4);
}

// The reminder runs through the last two weeks of a quarter, the last day counting 1.
TEST(Dates, DaysLeftInQuarter) {
    // The count is the quarter's last day less the date, plus one, and 0 once that exceeds 14. 18
    // March gives 31 - 18 + 1 = 14 and 17 March would give 15, hence 0. June and September have 30
    // days, so they start on the 17th.
    struct {
        const char* date;
        int days;
    } cases[] = {
        {"03/17/98", 0}, {"03/18/98", 14}, {"03/31/98", 1}, {"04/01/98", 0}, {"06/16/98", 0}, {"06/17/98", 14},
        {"06/30/98", 1}, {"09/17/98", 14}, {"09/30/98", 1}, {"12/17/98", 0}, {"12/18/98", 14}, {"12/31/98", 1},
        {"01/31/98", 0}, {"05/31/98", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(DaysLeftInQuarter(*ParseDate(c.date)), c.days) << c.date;
}

TEST(Dates, TodayComesFromTheSettableClock) {
    const char* old = std::getenv("QUILLARY_TODAY");
    // Copied before the first setenv, which may invalidate the text old points to. After that old
    // only tells whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("QUILLARY_TODAY", "1998-03-18", 1);
    EXPECT_EQ(Today(), *ParseDate("03/18/98"));
    setenv("QUILLARY_TODAY", "not a date", 1);
    EXPECT_GT(Today(), *ParseDate("01/01/20"));  // falls back to the system clock
    if (old) {
        setenv("QUILLARY_TODAY", saved.c_str(), 1);
    } else {
        unsetenv("QUILLARY_TODAY");
    }
}

}  // namespace
}  // namespace quillary

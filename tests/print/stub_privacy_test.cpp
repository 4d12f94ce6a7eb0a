// What the pay stub and the quarterly report take from the register beyond the
// figures: the employee's number shown by its last four digits only, and the check
// line of the row's own payment kind.
#include <gtest/gtest.h>

#include "page_test_support.h"
#include "payroll/payroll.h"
#include "../support/payroll_test_access.h"
#include "../support/register_fixture.h"

namespace quillary::print {
namespace {

// Two entries: a check (number 1005) and a cash payment.
Payroll TwoPayments() {
    Payroll p;
    ChangeSetup(p, [&](SetupRecord& s) {
        s.Particulars = testing::SampleParticulars();
        s.StateName = "Texas";
    });
    PayrollTestAccess::SetEntryCount(p, 2);
    p.ShowRegister();
    test_support::PutEntry(p, 1, kColDate, "2/13/98");
    test_support::PutEntry(p, 1, kColCheckDate, "2/13/98");
    test_support::PutEntry(p, 1, kColCheckNumber, "1005.00");
    test_support::PutEntry(p, 1, kColEntryKind, "0.00");
    test_support::PutEntry(p, 2, kColDate, "2/20/98");
    test_support::PutEntry(p, 2, kColCheckDate, "2/20/98");
    test_support::PutEntry(p, 2, kColCheckNumber, "Cash");
    test_support::PutEntry(p, 2, kColEntryKind, "2.00");
    return p;
}

TEST(StubPrivacy, StubAndQuarterlyShowTheLastFourDigitsOnly) {
    const Payroll p = TwoPayments();
    EXPECT_EQ(GatherPayStub(p, 1, CheckDetailsOfRow(p, 1)).parties.employee[4], "SSN:  XXX-XX-6789");
    EXPECT_EQ(GatherQuarterlyReport(p, 1).parties.employee[4], "SSN:  XXX-XX-6789");
    // The year-end worksheet's lines come from here and keep the whole number.
    EXPECT_EQ(PartyLinesOf(p.Setup().Particulars).employee[4], "SSN:  123-45-6789");
}

TEST(StubPrivacy, MaskedNumbers) {
    const std::pair<const char*, const char*> cases[] = {
        {"123-45-6789", "XXX-XX-6789"}, {"123456789", "XXX-XX-6789"}, {" 123 45 6789 ", "XXX-XX-6789"},
        {"89", "XXX-XX-89"},            {"", ""},                      {"applied for", "applied for"}};
    for (auto [ssn, shown] : cases) EXPECT_EQ(MaskedSsn(ssn), shown) << ssn;
}

TEST(StubCheckLine, TheRowsOwnPaymentKindDecides) {
    const Payroll p = TwoPayments();
    struct Case {
        int row;
        CheckDetails boxes;
        const char* number;
    };
    const Case cases[] = {
        {2, {false, "", "02/20/98"}, "Cash"},        // cash row printed while Check is chosen
        {2, {false, "1006", "02/20/98"}, "Cash"},    // whatever the number box holds
        {1, {true, "Cash", "02/13/98"}, "1005"},     // a check printed while Cash is chosen
        {1, {false, "1005", "02/13/98"}, "1005"},    // the ordinary case
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GatherPayStub(p, c.row, c.boxes).checkNumber, c.number) << c.row << " " << c.boxes.cashOption;
    }
}

}  // namespace
}  // namespace quillary::print

#pragma once
// A complete set-up for tests that post pay periods: weekly at 10.00 an hour in Texas (no
// state income tax), no federal withholding agreement, UC at half a percent.
#include "core/money.h"
#include "core/setup_record.h"

namespace quillary::test_support {

inline SetupRecord WeeklyTexasSetup() {
    SetupRecord s;
    s.Particulars[kEmployerName] = "Eleanor Whitby";
    s.Particulars[kEmployerEin] = "14-1234567";
    s.Particulars[kEmployeeName] = "Rosa Delgado";
    s.Particulars[kEmployeeSsn] = "123-45-6789";
    s.StateName = "Texas";
    s.FederalSingle = true;
    s.PaysWeekly = true;
    s.HourlyRate = Money::FromDollars(10);
    s.UcRate = 0.005;
    return s;
}

}  // namespace quillary::test_support

#pragma once
// A payment recorded by hand: the employer types the date and every amount of one
// register row, and the row is posted as typed, with no tax computed. It is marked as a
// manual entry (drawn blue, "Updated On:" with today's date).
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/product.h"
#include "core/prompt.h"

namespace quillary {

class Payroll;

// The amount fields in the order the entry grid shows them (grid columns 1 to 10).
enum ManualField : int {
    kManualGross,
    kManualSocialSecurity,
    kManualMedicare,
    kManualFederal,
    kManualState,
    kManualLocal,
    kManualUc,
    kManualEic,
    kManualOther,
    kManualNet,
    kManualAmountFields,
    // The two hours boxes beside the grid.
    kManualRegularHours = kManualAmountFields,
    kManualOvertimeHours,
};

struct ManualEntry {
    std::string date;                                       // month first, e.g. "01/10/98"
    std::array<std::string, kManualAmountFields> amounts;  // empty = 0
    std::string regularHours;                               // empty = 0
    std::string overtimeHours;                              // empty = 0
    std::string checkNumber;                                // the register window's check-number box
    // Called once the entry has passed every check, just before it is posted: the
    // register window chooses Check when Cash was chosen and returns its check-number box,
    // which then replaces checkNumber.
    std::function<std::string()> choosePayment;
    std::string secondLocal;  // the second local column (Yonkers) when the register has one; empty = 0
};

// Why a manual entry was not posted. A posting is Done, or NotSaved when the save was
// given up (Failed, kErrChangedOnDisk, when the pair was reloaded instead).
enum class ManualStop {
    None,
    NoDate,       // "you must enter a date"
    InvalidDate,  // "Please enter a valid date!"
    NoNumbers,    // "you must enter some numbers"
    NotANumber,   // the numbers-only message; badField names the field
    OtherYear,    // the year check refused it; the entry count is unchanged
};

struct ManualRefusal {
    ManualStop why = ManualStop::None;
    int badField = -1;  // a ManualField when why is NotANumber
};
using ManualResult = Result<ManualRefusal>;

// True when a typed date may stand in the entry's date cell: empty, or a real date whose
// month (its first two characters) is at most 12.
bool IsAcceptableEntryDate(std::string_view text);
// True when a typed amount or hours text is empty or a plain number that is not negative.
bool IsAcceptableEntryNumber(std::string_view text);

// Posts the entry through the calculation's posting steps: the current, year-to-date
// and quarter grids, the register tables and both files. Every message goes through
// prompt; unless the result is Made() nothing is posted and the entry count is what it
// was.
ManualResult PostManualEntry(Payroll& payroll, const ManualEntry& entry, Prompt& prompt);

}  // namespace quillary

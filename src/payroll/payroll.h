#pragma once
// The payroll of the open data file pair while the program runs: the set-up record,
// the register with its grids, the state options, and the commands that change them.
// The windows show its grids and call its commands; questions go through a Prompt.
#include <filesystem>
#include <string>
#include <vector>

#include "withholding/calc_context.h"
#include "core/payroll_register.h"
#include "core/prompt.h"
#include "core/register_grids.h"
#include "core/setup_record.h"
#include "settings/state_options.h"

namespace quillary {

// What the register window's entry boxes hold when Calculate is chosen.
struct PaymentEntry {
    std::string payPeriod;      // "mm/dd/yy"; empty or "__/__/__" when nothing was typed
    std::string regularHours;
    std::string overtimeHours = "0";
    std::string checkDate;      // empty or "__/__/__" when none
    std::string checkNumber;    // "Cash" when Cash is chosen
    bool cash = false;
};

enum class CalcOutcome {
    Posted,            // the row was posted and both files saved
    PostedNotSaved,    // the row was posted, but the save was given up
    SetupIncomplete,   // the set-up window must be shown; nothing asked
    NoDate,            // the pay-period box is empty; nothing shown
    InvalidDate,       // "Please enter a valid date!" was shown
    Refused,           // the year check or the duplicate-date question ended it
    ConversionError,   // the preferences message was shown (error 13)
    Failed,            // another error ended it before posting
};

inline constexpr const char* kPreferencesMessage =
    "Quillary has encountered an error!  Please go to the Set Up window and make sure all your federal and "
    "state preferences have been entered.";
inline constexpr const char* kInvalidDateMessage = "Please enter a valid date!";

class Payroll {
public:
    SetupRecord setup;
    PayrollRegister reg;
    RegisterGrids grids;
    StateOptions options;
    std::filesystem::path dataFilePath;

    // Working values kept between calculations.
    PayPeriodAmounts amounts;
    std::string payPeriodText;
    std::string checkDateText;  // kept from one posting to the next
    int paymentKind = kPaidByCheck;
    bool advanceEicOverpayment = false;
    bool setupIncomplete = false;
    bool calculationAborted = false;
    bool lastEicDialogShown = false;
    // The last save of the files was given up: they do not hold the register shown.
    bool saveGivenUp = false;

    Payroll();

    int EntryCount() const { return setup.EntryCount; }

    // Lays the grids out afresh and fills them from the register tables.
    void ShowRegister();

    // Replaces the payroll with the pair at path; nothing changes when the load fails
    // (QuillaryError with the program's error number).
    void LoadDataFiles(const std::filesystem::path& path);
    // Writes both files; raises QuillaryError.
    void SaveDataFiles() const;
    // Writes the files, asking through the error table while the user says retry.
    // Returns false when the user gave up (and sets saveGivenUp).
    bool SaveDataFilesReporting(Prompt& prompt);

    // The employee's name, the state and the hourly rate must be there.
    bool CheckSetupComplete();

    // The Calculate command.
    CalcOutcome CalculateWithholding(const PaymentEntry& entry, Prompt& prompt);

    // Steps shared with manual entries and deletions.
    bool CheckTransactionYear(Prompt& prompt);
    bool CheckDuplicateDate(Prompt& prompt);
    void PostCurrentRow(const PaymentEntry& entry, float regularHours, float overtimeHours);
    void RecomputeYtdGrid();
    void RecomputeQuarterRow();
    void CopyGridsToRegister();
    void ResetPeriodAmounts();

    // Deletes the given current-grid rows (1 to n) after the warning question; returns
    // false when nothing was deleted.
    bool DeleteSelectedRows(std::vector<int> rows, Prompt& prompt);

private:
    float regularHours_ = 0.0f;
    float overtimeHours_ = 0.0f;
};

// The local columns of the registers: New York's residence options choose New York City
// and Yonkers; every other state shows one "Local" column.
LocalTaxColumns LocalTaxColumnsFor(std::string_view stateName, const StateOptions& options);

// True when the entry box shows no date at all ("__/__/__" or blanks).
bool IsEmptyDateBox(std::string_view text);

}  // namespace quillary

// The register's file bytes never change: golden/register.qdf and .qrf were written by
// the program before the register was kept as typed rows; the same postings (checks and
// cash, overtime, no check date, a duplicate date, a deleted row, every quarter) must
// write them byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/data_files.h"
#include "payroll/payroll.h"
#include "../core/register_test_support.h"

namespace quillary {
namespace {

using test::ReadBytes;
using test::ScriptedPrompt;
using test::TempFolder;

const std::filesystem::path kGolden = std::filesystem::path(__FILE__).parent_path() / "golden";

PaymentEntry Check(const char* date, const char* hours, const char* overtime, const char* checkDate,
                   const char* number) {
    return {date, hours, overtime, checkDate, number, false};
}
PaymentEntry Cash(const char* date, const char* hours, const char* overtime) {
    return {date, hours, overtime, "", "Cash", true};
}

TEST(RegisterBytes, AVariedRegisterIsWrittenExactlyAsBefore) {
    const std::string goldenData = ReadBytes(kGolden / "register.qdf");
    const std::string goldenRegister = ReadBytes(kGolden / "register.qrf");
    ASSERT_EQ(goldenData.size(), 555u);

    SetupRecord setup = DecodeSetupRecord(goldenData);
    setup.EntryCount = 0;
    TempFolder dir;
    const auto file = dir / "register.qdf";
    SaveDataFiles(file, setup, PayrollRegister{});
    const std::vector<PaymentEntry> entries = {
        Check("01/09/98", "40", "0", "01/09/98", "101"), Cash("01/16/98", "37.5", "4.25"),
        Check("02/27/98", "40", "0", "", "103"),        Check("04/03/98", "12", "0", "04/06/98", "104"),
        Check("04/03/98", "8", "0", "", "105"),         Check("07/10/98", "45", "10", "07/10/98", "106"),
        Check("10/02/98", "2", "0", "10/02/98", "107"), Cash("12/31/98", "40", "0"),
    };
    // One opening of the pair per command, as the command-line tool wrote the golden pair
    // (a check date is then not carried from one posting to the next).
    for (const auto& e : entries) {
        Payroll p;
        p.LoadDataFiles(file);
        ScriptedPrompt prompt;
        if (e.payPeriod == "04/03/98" && e.checkNumber == "105") prompt.answers = {Answer::Yes};  // the duplicate
        ASSERT_EQ(p.CalculateWithholding(e, prompt).status, Status::Done) << e.payPeriod;
    }
    Payroll p;
    p.LoadDataFiles(file);
    ScriptedPrompt prompt{Answer::Ok};  // the warning before a deletion
    ASSERT_TRUE(p.DeleteSelectedRows({3}, prompt));

    EXPECT_EQ(ReadBytes(file), goldenData);
    EXPECT_EQ(ReadBytes(RegisterFilePath(file)), goldenRegister);
}

}  // namespace
}  // namespace quillary

#pragma once
// Record 1 of the data file: who pays whom, how, and with which withholding choices.
// Flags are kept as bool in memory and written as 16-bit -1 / 0.
#include <array>
#include <cstdint>
#include <string>

#include "core/money.h"

namespace quillary {

enum ParticularsSlot : int {
    kEmployerName = 0,
    kEmployerStreet = 1,
    kEmployerCity = 2,
    kEmployerPhone = 3,
    kEmployerEin = 4,
    kEmployeeName = 5,
    kEmployeeStreet = 6,
    kEmployeeCity = 7,
    kEmployeePhone = 8,
    kEmployeeSsn = 9,
};

struct SetupRecord {
    std::string RecordTag;                  // text 10
    std::array<std::string, 10> Particulars;  // text 45 each
    bool WithholdFederal = false;
    bool SkipSocialSecurity = false;
    bool AdvanceEic = false;
    std::int16_t FederalAllowances = 0;
    bool FederalMarried = false;
    bool FederalSingle = false;
    bool EicBothFiled = false;
    bool EicSingleOrOneFiled = false;
    std::string StateName;  // text 15 ("District of Col" for the District of Columbia)
    bool WithholdState = false;
    double UcRate = 0.0;
    std::string SpareText;  // text 30, kept as read
    Money OtherDeductionAmount;
    bool PaysWeekly = false;
    bool PaysBiweekly = false;
    Money HourlyRate;
    bool CashOption = false;
    std::int16_t EntryCount = 0;

    bool operator==(const SetupRecord&) const = default;
};

inline constexpr std::size_t kSetupRecordSize = 555;
inline constexpr std::size_t kRecordTagWidth = 10;
inline constexpr std::size_t kParticularWidth = 45;
inline constexpr std::size_t kStateNameWidth = 15;
inline constexpr std::size_t kSpareTextWidth = 30;

}  // namespace quillary

#pragma once
// The register file's content: every posted entry, the running totals after each,
// and the quarter totals. Dates are kept as serial day numbers in Money form.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/money.h"

namespace quillary {

inline constexpr int kCurrentColumns = 19;  // register columns 0 to 18
inline constexpr int kYtdColumns = 18;      // 0 to 17
inline constexpr int kQuarterRows = 5;      // quarters 0 to 3, and an unused 4
inline constexpr int kQuarterColumns = 15;  // register columns 1 to 13, and two unused

enum RegisterColumn : int {
    kColDate = 0,
    kColGross = 1,
    kColSocialSecurity = 2,
    kColMedicare = 3,
    kColFederal = 4,
    kColState = 5,
    kColLocal = 6,
    kColLocal1 = 7,
    kColCheckDate = 8,
    kColCheckNumber = 9,
    kColUc = 10,
    kColEic = 11,
    kColOther = 12,
    kColNet = 13,
    kColRegularHours = 14,
    kColOvertimeHours = 15,
    kColSpare = 16,
    kColEntryKind = 17,
};

enum EntryKind : int { kPaidByCheck = 0, kManualEntry = 1, kPaidInCash = 2 };

struct PayrollRegister {
    using CurrentRow = std::array<Money, kCurrentColumns>;
    using YtdRow = std::array<Money, kYtdColumns>;
    // One row per entry; at least one (all zero) even when there are no entries. The
    // rows lie one after another as the register file holds them, so that a table is
    // written, hashed, copied and freed as one block; a table read from a file keeps room
    // for the postings to come (ReserveRoomForPostings), so that a posting appends its row
    // without moving the rows before it.
    std::vector<CurrentRow> CurrentTable = std::vector<CurrentRow>(1);
    std::vector<YtdRow> YtdTable = std::vector<YtdRow>(1);
    // [quarter][column]
    std::array<std::array<Money, kQuarterColumns>, kQuarterRows> QuarterTable{};
    Money TotalDeductions;
    float RegularHours = 0.0f;
    float OvertimeHours = 0.0f;
    std::uint32_t SpareLong = 0;
    Money SpareMoney;

    bool operator==(const PayrollRegister&) const = default;
};

// Gives each table room for a year's further postings beyond its rows.
inline constexpr std::size_t kRoomForPostings = 64;
inline void ReserveRoomForPostings(PayrollRegister& reg) {
    reg.CurrentTable.reserve(reg.CurrentTable.size() + kRoomForPostings);
    reg.YtdTable.reserve(reg.YtdTable.size() + kRoomForPostings);
}

// The kind an entry's column 17 records; a value no posting writes counts as by check.
inline EntryKind EntryKindOf(const PayrollRegister::CurrentRow& row) {
    for (EntryKind kind : {kManualEntry, kPaidInCash}) {
        if (row[kColEntryKind] == Money::FromDollars(kind)) return kind;
    }
    return kPaidByCheck;
}

}  // namespace quillary

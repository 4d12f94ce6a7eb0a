#pragma once
// The byte layouts of the data file (record 1: the set-up record, 555 bytes) and the
// register file, and the save and load of the pair.
//
// Each dynamic table of the register file starts with a 2-byte dimension count (2) and
// two (element count, lower bound) pairs of 4-byte integers. This program writes the
// column dimension first, then the entry dimension; the reader accepts either order,
// telling them apart by the known column count (19 and 18).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/payroll_register.h"
#include "core/setup_record.h"

namespace quillary {

class FileOps;
struct FilePairChecksum;

std::string EncodeSetupRecord(const SetupRecord& s);
// Raises QuillaryError 3343 when fewer than 555 bytes are given, or when a value lies
// outside what a set-up may hold (CheckSetupValues: negative allowances, a UC rate that
// is no fraction from 0 to 1, a negative amount or one beyond kAmountLimit).
SetupRecord DecodeSetupRecord(std::string_view bytes);

std::string EncodeRegister(const PayrollRegister& r);
// Raises QuillaryError 3343 when the descriptors are not those of this program's
// tables or the counts do not fit the size, or when a value that is read back is out of
// range: a date that is not 0 (none) or a whole day from 1930 to 2029 (what the
// registers' two-digit years show and read back), an entry's amount beyond
// kAmountLimit, a total beyond kTotalLimit. Values never read back (the unused column
// and quarter, the sums of check dates and numbers, the amounts and hours of the last
// calculation, the spare fields) are kept as read. Bytes after the fixed part are ignored.
PayrollRegister DecodeRegister(std::string_view bytes);

// The data file path with its last three characters replaced by "qrf".
std::filesystem::path RegisterFilePath(const std::filesystem::path& dataFile);

// The size of a register file of 32,767 entries, the most the data file can count; no
// register file of a pair is larger (bytes after the tables are allowed, not more).
std::uint64_t LargestRegisterFileSize();

struct DataFilePair {
    SetupRecord setup;
    PayrollRegister reg;
};

// Writes the data file and the register file as one change (see pair_commit.h): after a
// crash the pair is either the old one or the new one. Both files are owner-only.
void SaveDataFiles(const std::filesystem::path& dataFile, const SetupRecord& setup, const PayrollRegister& reg);
// The same through the given file-system calls (a test's failing ones).
void SaveDataFiles(const std::filesystem::path& dataFile, const SetupRecord& setup, const PayrollRegister& reg,
                   FileOps& ops);
// The same, handing both files' new bytes and their checksum to beforeDecision once they
// are on the disk and before the commit decides the new pair (see CommitFilePair).
void SaveDataFiles(const std::filesystem::path& dataFile, const SetupRecord& setup, const PayrollRegister& reg,
                   FileOps& ops,
                   const std::function<void(std::string_view, std::string_view, const FilePairChecksum&)>&
                       beforeDecision);

// An interrupted save of the pair is finished or undone before the pair is read.
// Reads the pair. A pair whose data file is missing or empty while its register file is
// missing or empty too reads as a blank record with no entries. Raises QuillaryError 53
// for a missing data file and 3343 for a damaged or foreign pair: an empty data file
// beside a register file that holds anything, a data file of another size than one
// record, a register larger than 32,767 entries make or that does not fit its size or
// holds another number of entries than the record says, and anything that is not a
// regular file (a FIFO is never waited on).
DataFilePair LoadDataFiles(const std::filesystem::path& dataFile);

// Copies a pair (the delivered sample) to another name as one commit, owner-only, with
// the bytes as they are; raises QuillaryError.
void CopyDataFilePair(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace quillary

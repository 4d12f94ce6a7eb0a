#pragma once
// The backup pair written when the program is left, and its older generations.
//
// The backup (backup.qdf and backup.qrf in the per-user data folder) is a copy of the
// open pair, byte for byte as a save writes it. Beside it a small text file
// (backup.info) says which pair it is a copy of, when it was written and how many
// entries it holds. A new backup that would hold fewer entries than the one there, or
// that is of another pair, first moves the one there to backup-1 (backup-1 to
// backup-2, and so on; the oldest generation goes), so that no backup ever replaces a
// larger one or another file's without leaving it behind.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/payroll_register.h"
#include "core/setup_record.h"

namespace quillary {

// The backup and its older generations kept: backup, backup-1 ... backup-4.
inline constexpr int kBackupGenerations = 5;

struct BackupInfo {
    std::filesystem::path dataFile;  // the backup pair's own data file
    std::filesystem::path ofFile;    // the pair it is a copy of; empty when not recorded
    int date = 0;                    // the day it was written (serial), 0 when not recorded
    long long writtenNs = 0;         // when it was written, on the system clock
    int entries = -1;                // the entries it holds; -1 when unknown
};

// Generation k (0 the newest) of the backup whose data file is given: backup.qdf,
// backup-1.qdf, ...; and the file that describes a generation (backup.info, ...).
std::filesystem::path BackupGeneration(const std::filesystem::path& backupDataFile, int k);
std::filesystem::path BackupInfoFile(const std::filesystem::path& backupDataFile);

// What the backup pair there is, from its description (or, without one, its data file);
// nullopt when no backup data file is there.
std::optional<BackupInfo> ReadBackupInfo(const std::filesystem::path& backupDataFile);

// The backup to offer for the pair at dataFile: the newest generation that is a copy of
// it, else the newest there is; nullopt when there is none, or when dataFile is itself
// the backup.
std::optional<BackupInfo> BackupToOffer(const std::filesystem::path& backupDataFile,
                                        const std::filesystem::path& dataFile);

// True when the pair at dataFile was written after the backup was.
bool SavedSinceBackup(const BackupInfo& backup, const std::filesystem::path& dataFile);

// Writes the backup of the pair at ofFile, keeping the generation there as described
// above. Raises QuillaryError; a failure leaves every earlier generation where it was.
void WriteBackupPair(const std::filesystem::path& backupDataFile, const std::filesystem::path& ofFile,
                     const SetupRecord& setup, const PayrollRegister& reg);

// Keeps the files of a damaged pair beside it before it is replaced: hard links (or,
// where the file system has none, copies) named with ".damaged" added, or ".damaged-2",
// ".damaged-3" ... when earlier copies are there; earlier copies are never replaced.
// Returns the names kept. Raises QuillaryError naming the copy that could not be made;
// the copies made before it are removed again, and the pair is left as it was.
std::vector<std::filesystem::path> KeepDamagedPair(const std::filesystem::path& dataFile);

}  // namespace quillary

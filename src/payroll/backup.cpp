/*
 * Keeps numbered generations of a backup pair on disk, picks the one to offer for a data file, and
 * sets damaged files aside. WriteBackupPair asks ReadBackupInfo what is there, moves the
 * generations down if that backup must survive, saves the new pair and then writes its
 * description. BackupToOffer reads the same descriptions back, newest first. The state lies in the
 * file names and description files, not in memory, so the text InfoText writes and the keys
 * ReadBackupInfo parses must change together.
 */
#include "payroll/backup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/atomic_file.h"
#include "core/data_files.h"
#include "core/dates.h"
#include "core/error.h"

namespace quillary {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kInfoHeader = "Quillary backup";

bool Exists(const fs::path& path) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link whose target is gone still counts as a name
    // in use.
    return ::lstat(path.c_str(), &st) == 0;
}

long long ModifiedNs(const fs::path& path) {
    struct stat st {};
    // A file that cannot be examined counts as time 0, so it never looks newer than a backup.
    if (::stat(path.c_str(), &st) != 0) return 0;
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

long long NowNs() {
    // Same epoch and unit as ModifiedNs, since SavedSinceBackup compares the two directly.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The three files of a generation: its pair and its description.
std::vector<fs::path> GenerationFiles(const fs::path& backupDataFile, int k) {
    const fs::path data = BackupGeneration(backupDataFile, k);
    // The order matters: MoveGenerationsDown matches the files of two generations by their index
    // here.
    return {data, RegisterFilePath(data), BackupInfoFile(data)};
}

std::string InfoText(const fs::path& ofFile, int entries) {
    return std::string(kInfoHeader) + "\nfile=" + ofFile.string() + "\ndate=" + std::to_string(Today()) +
           "\nwritten=" + std::to_string(NowNs()) + "\nentries=" + std::to_string(entries) + "\n";
}

// Moves every generation one older, dropping the oldest; false when a file could not be
// moved (the backup there is then not replaced).
bool MoveGenerationsDown(const fs::path& backupDataFile) {
    for (const fs::path& oldest : GenerationFiles(backupDataFile, kBackupGenerations - 1)) ::unlink(oldest.c_str());
    // Runs from the older end: 3 to 4, 2 to 3, 1 to 2, 0 to 1. The other way round, renaming 0 to
    // 1 would replace generation 1 before it had moved.
    for (int k = kBackupGenerations - 2; k >= 0; --k) {
        const auto from = GenerationFiles(backupDataFile, k);
        const auto to = GenerationFiles(backupDataFile, k + 1);
        for (std::size_t i = 0; i < from.size(); ++i) {
            // A generation may lack a file, such as its description; the rest still move.
            if (!Exists(from[i])) continue;
            if (::rename(from[i].c_str(), to[i].c_str()) != 0) return false;
        }
    }
    return true;
}

[[noreturn]] void CannotKeep(int err, const fs::path& file, const fs::path& copy) {
    throw QuillaryError(ErrorNumberFromErrno(err), "cannot keep a copy of " + file.string() + " as " +
                                                       copy.string() + ": " + std::strerror(err));
}

void KeepCopy(const fs::path& file, const fs::path& copy) {
    // A hard link is a second name for the same contents, so it preserves them when the original
    // is later replaced by a new file, not when it is rewritten in place. link fails if the name
    // exists, so it cannot overwrite an earlier copy.
    if (::link(file.c_str(), copy.c_str()) == 0) return;
    // Saved at once, because later library calls may change errno.
    const int err = errno;
    // These errors mean that linking is not possible here: not supported, too many links, or
    // another file system. Anything else, such as a name already taken, is raised without trying a
    // copy.
    if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP && err != EMLINK && err != EXDEV) {
        CannotKeep(err, file, copy);
    }
    // A file system without hard links: a copy of the bytes, whatever they are.
    try {
        WriteFileAtomically(copy, ReadWholeFile(file));
    } catch (const QuillaryError& e) {
        throw QuillaryError(e.Number(), "cannot keep a copy of " + file.string() + " as " + copy.string() + ": " +
                                            e.what());
    }
}

}  // namespace

fs::path BackupGeneration(const fs::path& backupDataFile, int k) {
    if (k == 0) return backupDataFile;
    fs::path p = backupDataFile;
    // The number goes between stem and extension: for k = 2, backup.qdf gives backup-2.qdf in the
    // same folder.
    p.replace_filename(backupDataFile.stem().string() + "-" + std::to_string(k) +
                       backupDataFile.extension().string());
    return p;
}

fs::path BackupInfoFile(const fs::path& backupDataFile) {
    fs::path p = backupDataFile;
    // Given a generation's data file, the number carries over: backup-2.qdf gives backup-2.info.
    return p.replace_extension(".info");
}

std::optional<BackupInfo> ReadBackupInfo(const fs::path& backupDataFile) {
    // The data file alone decides whether there is a backup; a description left without one is
    // ignored.
    if (!Exists(backupDataFile)) return std::nullopt;
    BackupInfo info;
    info.dataFile = backupDataFile;
    std::string text;
    try {
        text = ReadWholeFile(BackupInfoFile(backupDataFile), 4096);
    } catch (const QuillaryError&) {
        // No description (a backup of an earlier version): what the data file says.
    }
    // The header must be the entire first line. When the description could not be read, text is
    // empty, this test fails and the fallbacks below supply the values.
    if (text.rfind(std::string(kInfoHeader) + "\n", 0) == 0) {
        std::size_t at = kInfoHeader.size() + 1;
        while (at < text.size()) {
            std::size_t eol = text.find('\n', at);
            // A last line without a newline is still read; at then passes the end and the loop
            // stops.
            if (eol == std::string::npos) eol = text.size();
            const std::string line = text.substr(at, eol - at);
            at = eol + 1;
            // Split at the first '=' only, so a path that contains one stays whole: "file=/a=b"
            // gives "/a=b".
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
            try {
                if (key == "file") info.ofFile = value;
                else if (key == "date") info.date = std::stoi(value);
                else if (key == "written") info.writtenNs = std::stoll(value);
                else if (key == "entries") info.entries = std::stoi(value);
            } catch (const std::exception&) {
                // A garbled value stays unknown.
            }
        }
    }
    // Also covers a description whose count was missing or garbled. The set-up record holds
    // EntryCount, so the register need not be read.
    if (info.entries < 0) {
        try {
            info.entries = DecodeSetupRecord(ReadWholeFile(backupDataFile, kSetupRecordSize)).EntryCount;
        } catch (const QuillaryError&) {
            // A damaged backup: its count stays unknown.
        }
    }
    if (info.writtenNs == 0) info.writtenNs = ModifiedNs(backupDataFile);
    return info;
}

std::optional<BackupInfo> BackupToOffer(const fs::path& backupDataFile, const fs::path& dataFile) {
    std::error_code ec;
    // With an error code, equivalent returns false for a missing file instead of throwing, so a
    // data file that is gone can still be offered its backup.
    if (fs::equivalent(backupDataFile, dataFile, ec)) return std::nullopt;
    std::optional<BackupInfo> newest;
    const fs::path wanted = fs::weakly_canonical(dataFile, ec);
    for (int k = 0; k < kBackupGenerations; ++k) {
        auto info = ReadBackupInfo(BackupGeneration(backupDataFile, k));
        // A gap in the numbering does not end the search; older generations may still be there.
        if (!info) continue;
        // Generations are visited newest first, so the first match is the newest copy of this
        // pair. It wins over a newer backup of another pair, which is only remembered as the
        // fallback.
        if (!info->ofFile.empty() && fs::weakly_canonical(info->ofFile, ec) == wanted) return info;
        if (!newest) newest = info;
    }
    return newest;
}

bool SavedSinceBackup(const BackupInfo& backup, const fs::path& dataFile) {
    // Either file of the pair being newer is enough.
    const long long saved = std::max(ModifiedNs(dataFile), ModifiedNs(RegisterFilePath(dataFile)));
    return saved > backup.writtenNs;
}

void WriteBackupPair(const fs::path& backupDataFile, const fs::path& ofFile, const SetupRecord& setup,
                     const PayrollRegister& reg) {
    std::error_code ec;
    // The resolved path is recorded, so that later comparisons do not depend on how the path was
    // written.
    fs::path of = fs::weakly_canonical(ofFile, ec);
    if (ec) of = ofFile;
    if (const auto there = ReadBackupInfo(backupDataFile)) {
        std::error_code sameEc;
        const bool sameFile = !there->ofFile.empty() && fs::weakly_canonical(there->ofFile, sameEc) == of;
        // An unknown count is treated as larger, so that backup is kept. With 12 entries there, a
        // set-up with 10 moves it down, while one with 12 or more replaces it in place if the pair
        // is the same.
        const bool smaller = there->entries < 0 || setup.EntryCount < there->entries;
        if ((!sameFile || smaller) && !MoveGenerationsDown(backupDataFile)) {
            throw QuillaryError(kErrBadFileMode, "cannot keep the earlier backup " + backupDataFile.string());
        }
    }
    SaveDataFiles(backupDataFile, setup, reg);
    // Written after the pair, so its time is taken once the files it describes have been saved.
    WriteFileAtomically(BackupInfoFile(backupDataFile), InfoText(of, setup.EntryCount));
}

std::vector<fs::path> KeepDamagedPair(const fs::path& dataFile) {
    const fs::path files[] = {dataFile, RegisterFilePath(dataFile)};
    auto copyName = [](const fs::path& file, int n) {
        return fs::path(file.string() + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n)));
    };
    // Both files share one number, the first that is free for both. If only the register has a
    // ".damaged" copy, both new copies get "-2", which keeps the pair recognisable.
    int n = 1;
    while (Exists(copyName(files[0], n)) || Exists(copyName(files[1], n))) ++n;
    std::vector<fs::path> kept;
    try {
        for (const fs::path& file : files) {
            // Half a pair is kept as it is; with neither file there the result is empty.
            if (!Exists(file)) continue;
            KeepCopy(file, copyName(file, n));
            kept.push_back(copyName(file, n));
        }
    } catch (...) {
        // Holds only copies finished in this call, so the cleanup cannot remove those of an
        // earlier one.
        for (const fs::path& copy : kept) ::unlink(copy.c_str());
        throw;
    }
    return kept;
}

}  // namespace quillary

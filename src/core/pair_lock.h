#pragma once
// One writer of a data file pair at a time, and no save over a pair that changed since
// it was read.
//
// Whoever opens a pair to change it (the program from open to close, the tool for one
// command) holds the pair's writer lock: an exclusive flock on a hidden file beside the
// pair (".name.qdf.lock", owner-only), which every writer of the pair finds whatever its
// temporary folder, and which names the holder (program, process and host) so that the
// one refused can say who has the pair. A new lock file is locked and names its holder
// before it appears under its name; it is removed when released. A symbolic link or
// another user's file in its place is never opened or written: the pair is refused.
//
// A pair's identity is what stat says of its data file (device, inode, size and
// modification time). Every commit renames a new data file into place, so a pair
// written by anyone since it was read has another identity.
#include <sys/types.h>

#include <array>
#include <filesystem>
#include <string>

namespace quillary {

class PairWriterLock {
public:
    PairWriterLock() = default;
    PairWriterLock(PairWriterLock&& other) noexcept;
    PairWriterLock& operator=(PairWriterLock&& other) noexcept;
    PairWriterLock(const PairWriterLock&) = delete;
    PairWriterLock& operator=(const PairWriterLock&) = delete;
    ~PairWriterLock();

    // The data file whose pair is held; empty when nothing is held.
    const std::filesystem::path& DataFile() const { return dataFile_; }
    bool Holds(const std::filesystem::path& dataFile) const;

private:
    friend PairWriterLock LockPairForWriting(const std::filesystem::path& dataFile);
    void Release() noexcept;
    int fd_ = -1;
    std::filesystem::path dataFile_;
    std::filesystem::path lockFile_;
};

// The lock file of the pair whose data file is given: hidden, in the pair's folder.
std::filesystem::path PairLockFile(const std::filesystem::path& dataFile);

// Takes the writer lock of the pair. Raises QuillaryError 55 ("This file is already
// open.") whose text names the holder when another has it, and 54 when the lock file's
// place holds a symbolic link, another user's file or anything but a regular file. A
// folder where no lock file can be made (read-only) gives a lock that holds nothing:
// no save can happen there.
PairWriterLock LockPairForWriting(const std::filesystem::path& dataFile);

// "program (process N) on host": who is asking, as a lock names its holder.
std::string ThisProcessDescription();

struct PairIdentity {
    struct File {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedNs = 0;
        long long changedNs = 0;
        bool operator==(const File&) const = default;
    };
    std::array<File, 2> files{};  // the data file; the second is not looked at
    bool operator==(const PairIdentity&) const = default;
};

// What the two files of the pair are now (missing files count as such).
PairIdentity IdentifyPair(const std::filesystem::path& dataFile);

}  // namespace quillary

#pragma once
// Replacing two files as one change: after a crash at any instant (a killed process, a
// power cut), the two files are either both as they were or both as written, never
// one old and one new. The data file pair (.qdf and .qrf) is saved this way; the files
// themselves hold exactly the given bytes, nothing is added to them.
//
// A commit, in the folder of the two files ("first" and "second", names only):
//   1. each file's new bytes go to a temporary file beside it, ".first.XXXXXX" and
//      ".second.XXXXXX" (mode 0600), which is flushed to the disk;
//   2. the commit record ".first-commit" is written: it names each temporary, the file
//      it replaces, and the size and XXH3-64 hash of the bytes, and ends with a hash of
//      the record itself (a record whose first line has no hash mark is hashed with
//      FNV-1a, as the first records were, and is read as such). It is written under a temporary name of its own, flushed,
//      renamed into place, and the folder is flushed: from this instant on the new pair
//      is the pair;
//   3. each temporary is renamed over its file, the folder is flushed;
//   4. the record is removed.
// A failure before the record is in place removes the temporaries and leaves the old
// pair. A failure at the first rename takes the record back, which also leaves the old
// pair. A failure after that is reported, and the next load or save finishes the pair.
//
// Recovery, at the start of every load and every commit of a pair:
//   - a record that reads whole, whose hash holds and whose files check out (each
//     temporary holds the recorded bytes, or is gone and its file holds them) has its
//     remaining renames done, the folder flushed, and is removed;
//   - a record that is cut short or garbled, or whose temporaries do not hold the
//     recorded bytes while no rename has happened yet, is removed with its
//     temporaries: the old pair stands;
//   - a record some of whose renames happened while another file no longer checks out
//     cannot be made whole: the pair is refused (3343) and left as it is;
//   - then every leftover temporary of the pair (".first.XXXXXX", ".second.XXXXXX",
//     ".first-commit.XXXXXX") is removed; a folder that cannot be written keeps them,
//     and they are never read as data.
// Loads and commits of pairs in one folder take turns through a lock on the folder, so
// that a load never reads a pair halfway through another process's commit.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/file_ops.h"

namespace quillary {

// Holds the folder's lock while a pair is read; releases it when destroyed.
class FilePairLock {
public:
    FilePairLock() = default;
    explicit FilePairLock(int folderFd) : fd_(folderFd) {}
    FilePairLock(FilePairLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FilePairLock& operator=(FilePairLock&& other) noexcept;
    FilePairLock(const FilePairLock&) = delete;
    FilePairLock& operator=(const FilePairLock&) = delete;
    ~FilePairLock();

private:
    int fd_ = -1;
};

// The size and hash of each file's bytes: what the journal names the pair by. Written as
// "size:xxh3:hash" (XXH3-64); the first journals wrote "size:hash" with FNV-1a, which is
// still read.
struct FilePairChecksum {
    std::string first;
    std::string second;
    bool operator==(const FilePairChecksum&) const = default;
};
FilePairChecksum ChecksumOfFilePair(std::string_view firstBytes, std::string_view secondBytes);
// True when the bytes have the recorded checksum, computed with the hash its form names.
bool FilePairHolds(const FilePairChecksum& recorded, std::string_view firstBytes, std::string_view secondBytes);

// Replaces both files; raises QuillaryError with the program's error number for the
// failing step's errno (61 disk full, 54 no access or read-only, 76 no such folder, 57
// device failure, 52 a bad name: the two paths must be different files in one folder).
// beforeDecision, when given, runs once both new files are on the disk and before the
// commit record decides the new pair (the journal's append), with the checksum of the new
// pair; what it raises gives the commit up with the old pair in place.
void CommitFilePair(const std::filesystem::path& first, std::string_view firstBytes,
                    const std::filesystem::path& second, std::string_view secondBytes, FileOps& ops,
                    const std::function<void(const FilePairChecksum&)>& beforeDecision = {});
void CommitFilePair(const std::filesystem::path& first, std::string_view firstBytes,
                    const std::filesystem::path& second, std::string_view secondBytes);

// Finishes or discards an interrupted commit of the pair and removes leftover
// temporaries; returns the folder's lock, to be held while the pair is read. Raises
// QuillaryError when an interrupted commit cannot be finished (the error number of
// the failing rename, or 3343 when the pair cannot be made whole). A missing folder
// or pair is left for the reader to report.
[[nodiscard]] FilePairLock RecoverFilePair(const std::filesystem::path& first, const std::filesystem::path& second,
                                           FileOps& ops);
[[nodiscard]] FilePairLock RecoverFilePair(const std::filesystem::path& first, const std::filesystem::path& second);

}  // namespace quillary

#include "core/pair_commit.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "core/atomic_file.h"
#include "core/error.h"

namespace quillary {

namespace {

namespace fs = std::filesystem;

// The record's first line names its hash: records are written with XXH3-64; records
// hashed with FNV-1a (the first form, whose header has no mark) are still read.
constexpr std::string_view kRecordHeaderFnv1a = "Quillary file pair commit";
constexpr std::string_view kRecordHeader = "Quillary file pair commit, xxh3";
// A checksum "size:hash" in the XXH3 form marks its hash "size:xxh3:hash".
constexpr std::string_view kXxh3Mark = "xxh3:";
constexpr std::string_view kRecordSuffix = "-commit";
constexpr std::size_t kRandomPart = 6;  // the XXXXXX of a temporary's name

[[noreturn]] void Fail(int err, const fs::path& path, const char* what) {
    throw QuillaryError(ErrorNumberFromErrno(err), std::string(what) + " " + path.string() + ": " + std::strerror(err));
}

// FNV-1a, a byte at a time. A zero byte leaves the xor step alone, so the zero bytes at
// the top of an eight-byte word fold into one multiplication by a power of the prime: the
// register's counts are mostly such bytes, and the hash of its file is on every save.
std::uint64_t Fnv1a(std::string_view bytes) {
    constexpr std::uint64_t kPrime = 1099511628211ull;
    static constexpr std::array<std::uint64_t, 9> kPowers = [] {
        std::array<std::uint64_t, 9> p{1};
        for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * kPrime;
        return p;
    }();
    std::uint64_t h = 14695981039346656037ull;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        if (w == 0) {
            h *= kPowers[8];
            continue;
        }
        const int used = 8 - std::countl_zero(w) / 8;  // the bytes up to the highest nonzero one
        for (int k = 0; k + 1 < used; ++k, w >>= 8) h = (h ^ (w & 0xff)) * kPrime;
        h = (h ^ (w & 0xff)) * kPowers[static_cast<std::size_t>(9 - used)];
    }
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
    return h;
}

enum class PairHash { Fnv1a, Xxh3 };

// XXH3-64 reads eight bytes and more at a time: it hashes the register's megabyte in a
// tenth of the time FNV-1a's byte-serial chain takes.
std::uint64_t HashOf(PairHash kind, std::string_view bytes) {
    return kind == PairHash::Xxh3 ? XXH3_64bits(bytes.data(), bytes.size()) : Fnv1a(bytes);
}

std::string Hex(std::uint64_t v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = kDigits[v & 15];
    return out;
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

std::string RecordName(const fs::path& first) { return "." + first.filename().string() + std::string(kRecordSuffix); }

// ".name.XXXXXX" with XXXXXX made of letters and digits, as mkstemp makes them.
bool IsTemporaryOf(std::string_view candidate, std::string_view prefix) {
    if (candidate.size() != prefix.size() + kRandomPart || candidate.substr(0, prefix.size()) != prefix) return false;
    for (char c : candidate.substr(prefix.size())) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

std::string TemporaryPrefix(const std::string& fileName) { return "." + fileName + "."; }

std::optional<std::string> ReadIfPresent(const fs::path& path) {
    try {
        return ReadWholeFile(path);
    } catch (const QuillaryError& e) {
        if (e.Number() == kErrFileNotFound) return std::nullopt;
        throw;
    }
}

// The two files of a pair: different names in one folder, names that fit a record line.
struct PairNames {
    fs::path folder;
    std::array<std::string, 2> names;

    PairNames(const fs::path& first, const fs::path& second) : folder(FolderOf(first)) {
        names = {first.filename().string(), second.filename().string()};
        const bool bad = FolderOf(second) != folder || names[0] == names[1] || names[0].empty() ||
                         names[1].empty() || names[0].find('\n') != std::string::npos ||
                         names[1].find('\n') != std::string::npos;
        if (bad) throw QuillaryError(52, "not a pair of files in one folder: " + first.string() + ", " + second.string());
    }
    fs::path Path(const std::string& name) const { return folder / name; }
    fs::path Record() const { return folder / RecordName(names[0]); }
};

struct RecordEntry {
    std::string temporary;
    std::uint64_t size = 0;
    std::string hash;
    PairHash kind = PairHash::Xxh3;
};

std::string RecordText(const PairNames& pair, const std::array<RecordEntry, 2>& entries) {
    std::string text = std::string(kRecordHeader) + '\n';
    for (std::size_t i = 0; i < 2; ++i) {
        text += entries[i].temporary + '\n' + pair.names[i] + '\n' + std::to_string(entries[i].size) + '\n' +
                entries[i].hash + '\n';
    }
    return text + Hex(HashOf(PairHash::Xxh3, text)) + '\n';
}

// The entries of a whole record of this pair, or nullopt for a record cut short,
// garbled, or naming other files.
std::optional<std::array<RecordEntry, 2>> ParseRecord(std::string_view text, const PairNames& pair) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        if (eol == std::string_view::npos) return std::nullopt;  // the last line is cut
        lines.push_back(text.substr(0, eol));
        text.remove_prefix(eol + 1);
    }
    if (lines.size() != 10 || (lines[0] != kRecordHeader && lines[0] != kRecordHeaderFnv1a)) return std::nullopt;
    const PairHash kind = lines[0] == kRecordHeader ? PairHash::Xxh3 : PairHash::Fnv1a;
    const std::size_t body = static_cast<std::size_t>(lines[9].data() - lines[0].data());
    if (Hex(HashOf(kind, std::string_view(lines[0].data(), body))) != lines[9]) return std::nullopt;
    std::array<RecordEntry, 2> entries;
    for (std::size_t i = 0; i < 2; ++i) {
        const auto* f = &lines[1 + 4 * i];
        if (f[1] != pair.names[i] || !IsTemporaryOf(f[0], TemporaryPrefix(pair.names[i]))) return std::nullopt;
        entries[i].temporary = std::string(f[0]);
        if (f[2].empty() || f[2].size() > 19 || f[2].find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        entries[i].size = std::stoull(std::string(f[2]));
        entries[i].hash = std::string(f[3]);
        entries[i].kind = kind;
    }
    return entries;
}

bool Holds(const std::string& bytes, const RecordEntry& entry) {
    return bytes.size() == entry.size && Hex(HashOf(entry.kind, bytes)) == entry.hash;
}

// The folder of the pair, open for flushing and locked while this object lives.
class Folder {
public:
    Folder(const fs::path& path, FileOps& ops) : ops_(ops), path_(path) {
        fd_ = ops_.OpenFolder(path.c_str());
        openErrno_ = fd_ < 0 ? errno : 0;
        // A folder on a file system without locks is used without one.
        if (fd_ >= 0) {
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~Folder() {
        if (fd_ >= 0) ops_.Close(fd_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int OpenErrno() const { return openErrno_; }
    // Returns 0 or the errno of the failed flush.
    int Flush() { return ops_.Fsync(fd_) == 0 ? 0 : errno; }
    FilePairLock ReleaseLock() {
        FilePairLock lock(fd_);
        fd_ = -1;
        return lock;
    }
    const fs::path& Path() const { return path_; }

private:
    FileOps& ops_;
    fs::path path_;
    int fd_ = -1;
    int openErrno_ = 0;
};

void RemoveLeftovers(const PairNames& pair, FileOps& ops) {
    const std::string prefixes[] = {TemporaryPrefix(pair.names[0]), TemporaryPrefix(pair.names[1]),
                                    RecordName(pair.names[0]) + "."};
    std::error_code ec;
    for (auto it = fs::directory_iterator(pair.folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (const auto& prefix : prefixes) {
            if (IsTemporaryOf(name, prefix) && it->is_regular_file(ec)) {
                ops.Unlink(it->path().c_str());  // a folder that cannot be written keeps it
                break;
            }
        }
    }
}

// Finishes or discards an interrupted commit; the folder is open and locked.
void Recover(const PairNames& pair, Folder& folder, FileOps& ops) {
    const fs::path record = pair.Record();
    const std::optional<std::string> text = ReadIfPresent(record);
    if (text) {
        const auto entries = ParseRecord(*text, pair);
        enum class State { Due, Done, Bad };
        std::array<State, 2> states{State::Bad, State::Bad};
        if (entries) {
            for (std::size_t i = 0; i < 2; ++i) {
                const auto& e = (*entries)[i];
                if (auto bytes = ReadIfPresent(pair.Path(e.temporary))) {
                    states[i] = Holds(*bytes, e) ? State::Due : State::Bad;
                } else if (auto current = ReadIfPresent(pair.Path(pair.names[i]))) {
                    states[i] = Holds(*current, e) ? State::Done : State::Bad;
                }
            }
        }
        const bool whole = states[0] != State::Bad && states[1] != State::Bad;
        const bool started = states[0] == State::Done || states[1] == State::Done;
        if (whole) {
            for (std::size_t i = 0; i < 2; ++i) {
                if (states[i] != State::Due) continue;
                const fs::path target = pair.Path(pair.names[i]);
                if (ops.Rename(pair.Path((*entries)[i].temporary).c_str(), target.c_str()) != 0) {
                    Fail(errno, target, "cannot finish saving");
                }
            }
            if (int err = folder.Flush()) Fail(err, folder.Path(), "cannot finish saving in");
        } else if (started) {
            throw QuillaryError(kErrUnrecognizedFile,
                                "an interrupted save of " + pair.Path(pair.names[0]).string() + " cannot be completed");
        } else if (entries) {
            for (const auto& e : *entries) ops.Unlink(pair.Path(e.temporary).c_str());
        }
        // Once the pair is whole (or the old pair stands) the record has done its work; a
        // record that stays behind is found whole, or discarded, the next time.
        ops.Unlink(record.c_str());
    }
    RemoveLeftovers(pair, ops);
}

// Writes bytes to a new temporary beside the file and flushes it; returns its name.
std::string WriteTemporary(const PairNames& pair, const std::string& prefix, std::string_view bytes,
                           const fs::path& reportAs, FileOps& ops) {
    std::string path = (pair.folder / (prefix + std::string(kRandomPart, 'X'))).string();
    const int fd = ops.Mkstemp(path.data());
    if (fd < 0) Fail(errno, reportAs, "cannot write");
    auto abandon = [&](int err, bool open) {
        if (open) ops.Close(fd);
        ops.Unlink(path.c_str());
        Fail(err, reportAs, "cannot write");
    };
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ops.Write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(errno, true);
        }
        if (n == 0) abandon(EIO, true);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (ops.Fsync(fd) != 0) abandon(errno, true);
    if (ops.Close(fd) != 0) abandon(errno, false);
    return fs::path(path).filename().string();
}

}  // namespace

namespace {

std::string ChecksumText(std::string_view bytes, PairHash kind) {
    std::string text = std::to_string(bytes.size()) + ":";
    if (kind == PairHash::Xxh3) text += kXxh3Mark;
    return text + Hex(HashOf(kind, bytes));
}

// The checksum of bytes in the form of recorded: its hash, FNV-1a unless marked XXH3.
bool ChecksumHolds(std::string_view recorded, std::string_view bytes) {
    const std::size_t colon = recorded.find(':');
    const bool xxh3 = colon != std::string_view::npos && recorded.substr(colon + 1).starts_with(kXxh3Mark);
    return recorded == ChecksumText(bytes, xxh3 ? PairHash::Xxh3 : PairHash::Fnv1a);
}

}  // namespace

FilePairChecksum ChecksumOfFilePair(std::string_view firstBytes, std::string_view secondBytes) {
    return {ChecksumText(firstBytes, PairHash::Xxh3), ChecksumText(secondBytes, PairHash::Xxh3)};
}

bool FilePairHolds(const FilePairChecksum& recorded, std::string_view firstBytes, std::string_view secondBytes) {
    return ChecksumHolds(recorded.first, firstBytes) && ChecksumHolds(recorded.second, secondBytes);
}

FilePairLock& FilePairLock::operator=(FilePairLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FilePairLock::~FilePairLock() {
    if (fd_ >= 0) ::close(fd_);
}

void CommitFilePair(const fs::path& first, std::string_view firstBytes, const fs::path& second,
                    std::string_view secondBytes, FileOps& ops,
                    const std::function<void(const FilePairChecksum&)>& beforeDecision) {
    const PairNames pair(first, second);
    Folder folder(pair.folder, ops);
    if (!folder.IsOpen()) Fail(folder.OpenErrno(), first, "cannot write");
    try {
        Recover(pair, folder, ops);
    } catch (const QuillaryError& e) {
        // An earlier commit that cannot be made whole is replaced by this one as a whole;
        // its record stays until this commit's record takes its place.
        if (e.Number() != kErrUnrecognizedFile) throw;
    }

    const std::string_view bytes[2] = {firstBytes, secondBytes};
    const fs::path targets[2] = {pair.Path(pair.names[0]), pair.Path(pair.names[1])};
    // A folder in a file's place would only refuse its rename, after the other file was
    // replaced: refuse before anything is written.
    for (const auto& target : targets) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) Fail(EISDIR, target, "cannot replace");
    }
    std::array<RecordEntry, 2> entries;
    std::vector<fs::path> made;  // removed again when the save is given up
    auto giveUp = [&](int err, const fs::path& path, const char* what) {
        for (const auto& t : made) ops.Unlink(t.c_str());
        Fail(err, path, what);
    };
    for (std::size_t i = 0; i < 2; ++i) {
        try {
            entries[i].temporary = WriteTemporary(pair, TemporaryPrefix(pair.names[i]), bytes[i], targets[i], ops);
        } catch (const QuillaryError&) {
            for (const auto& t : made) ops.Unlink(t.c_str());
            throw;
        }
        made.push_back(pair.Path(entries[i].temporary));
        entries[i].size = bytes[i].size();
        entries[i].hash = Hex(HashOf(PairHash::Xxh3, bytes[i]));
    }

    if (beforeDecision) {
        try {
            beforeDecision({std::to_string(entries[0].size) + ":" + std::string(kXxh3Mark) + entries[0].hash,
                            std::to_string(entries[1].size) + ":" + std::string(kXxh3Mark) + entries[1].hash});
        } catch (...) {
            for (const auto& t : made) ops.Unlink(t.c_str());
            throw;
        }
    }

    const fs::path record = pair.Record();
    try {
        made.push_back(pair.Path(
            WriteTemporary(pair, RecordName(pair.names[0]) + ".", RecordText(pair, entries), first, ops)));
    } catch (const QuillaryError&) {
        for (const auto& t : made) ops.Unlink(t.c_str());
        throw;
    }
    const fs::path recordTemporary = made.back();
    if (ops.Rename(recordTemporary.c_str(), record.c_str()) != 0) giveUp(errno, first, "cannot write");
    made.back() = record;
    if (int err = folder.Flush()) giveUp(err, folder.Path(), "cannot write in");

    // The new pair is decided. A failing first rename can still take the record back.
    if (ops.Rename(made[0].c_str(), targets[0].c_str()) != 0) {
        const int err = errno;
        if (ops.Unlink(record.c_str()) == 0) {
            ops.Unlink(made[0].c_str());
            ops.Unlink(made[1].c_str());
            folder.Flush();
        }
        Fail(err, targets[0], "cannot replace");
    }
    if (ops.Rename(made[1].c_str(), targets[1].c_str()) != 0) Fail(errno, targets[1], "cannot replace");
    if (int err = folder.Flush()) Fail(err, folder.Path(), "cannot write in");
    ops.Unlink(record.c_str());  // one left behind is found whole and removed next time
    folder.Flush();
}

void CommitFilePair(const fs::path& first, std::string_view firstBytes, const fs::path& second,
                    std::string_view secondBytes) {
    FileOps ops;
    CommitFilePair(first, firstBytes, second, secondBytes, ops);
}

FilePairLock RecoverFilePair(const fs::path& first, const fs::path& second, FileOps& ops) {
    std::optional<PairNames> names;
    try {
        names.emplace(first, second);
    } catch (const QuillaryError&) {
        return {};  // not two files that a commit could have written
    }
    const PairNames& pair = *names;
    Folder folder(pair.folder, ops);
    if (!folder.IsOpen()) {
        // Without the folder nothing can be finished; a commit in progress must not be
        // read around, anything else is the reader's to report.
        struct stat st {};
        if (::stat(pair.Record().c_str(), &st) == 0) Fail(folder.OpenErrno(), first, "cannot read");
        return {};
    }
    Recover(pair, folder, ops);
    return folder.ReleaseLock();
}

FilePairLock RecoverFilePair(const fs::path& first, const fs::path& second) {
    FileOps ops;
    return RecoverFilePair(first, second, ops);
}

}  // namespace quillary

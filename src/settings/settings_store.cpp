#include "settings/settings_store.h"

#include <sys/stat.h>

#include <cstdlib>
#include <system_error>

#include "core/atomic_file.h"
#include "core/error.h"

namespace quillary {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Values keep every character, blanks at the ends included; only the characters that
// would break the line structure are escaped.
std::string Escape(std::string_view s, bool isKey) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '=':
                if (isKey) {
                    out += "\\=";
                } else {
                    out += c;
                }
                break;
            case '[':
            case ';':
            case '#':
                // At the start of a key these would read back as a section or a comment.
                if (isKey && out.empty()) {
                    out += '\\';
                    out += c;
                } else {
                    out += c;
                }
                break;
            default: out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        char x = Lower(a[i]), y = Lower(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    try {
        Parse(ReadWholeFile(file_));
    } catch (const QuillaryError& e) {
        if (e.Number() != kErrFileNotFound) throw;
    }
}

std::optional<std::string> SettingsStore::Find(std::string_view section, std::string_view key) const {
    auto s = sections_.find(section);
    if (s == sections_.end()) return std::nullopt;
    auto k = s->second.keys.find(key);
    if (k == s->second.keys.end()) return std::nullopt;
    return k->second;
}

std::string SettingsStore::Get(std::string_view section, std::string_view key) const {
    return Find(section, key).value_or(std::string());
}

void SettingsStore::Set(std::string_view section, std::string_view key, std::string_view value) {
    auto s = sections_.find(section);
    if (s == sections_.end()) {
        s = sections_.emplace(std::string(section), Section{std::string(section), {}}).first;
    }
    auto k = s->second.keys.find(key);
    if (k == s->second.keys.end()) {
        s->second.keys.emplace(std::string(key), std::string(value));
    } else {
        k->second.assign(value);
    }
}

std::string SettingsStore::Serialize() const {
    std::string out;
    for (const auto& [_, section] : sections_) {
        out += '[' + Escape(section.name, false) + "]\n";
        for (const auto& [key, value] : section.keys) {
            out += Escape(key, true) + '=' + Escape(value, false) + '\n';
        }
        out += '\n';
    }
    return out;
}

void SettingsStore::Parse(std::string_view text) {
    std::string current;
    bool inSection = false;
    while (!text.empty()) {
        std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[' && line.back() == ']') {
            current = Unescape(line.substr(1, line.size() - 2));
            inSection = true;
            continue;
        }
        if (!inSection) continue;
        // The key ends at the first '=' that is not escaped.
        std::size_t eq = std::string_view::npos;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\') {
                ++i;
            } else if (line[i] == '=') {
                eq = i;
                break;
            }
        }
        if (eq == std::string_view::npos) continue;
        Set(current, Unescape(line.substr(0, eq)), Unescape(line.substr(eq + 1)));
    }
}

void SettingsStore::Save() const {
    if (file_.empty()) return;
    std::error_code ec;
    if (file_.has_parent_path()) {
        // A folder made here holds only our settings: keep it private.
        if (std::filesystem::create_directories(file_.parent_path(), ec)) ::chmod(file_.parent_path().c_str(), 0700);
    }
    WriteFileAtomically(file_, Serialize());
}

std::filesystem::path DefaultSettingsPath() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = ".";
    }
    return base / "Quillary" / "Quillary.ini";
}

}  // namespace quillary

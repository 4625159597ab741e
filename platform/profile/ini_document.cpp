#include "platform/profile/ini_document.h"

#include <array>
#include <cstring>
#include <unordered_set>

namespace platform::ini {

namespace {

// Upper case in code page 1252; bytes without a partner map to themselves.
constexpr std::array<unsigned char, 256> MakeFoldTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned char>(c - 0x20);
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7) table[c] = static_cast<unsigned char>(c - 0x20);
    table[0x9A] = 0x8A;
    table[0x9C] = 0x8C;
    table[0x9E] = 0x8E;
    table[0xFF] = 0x9F;
    return table;
}
constexpr auto kFold = MakeFoldTable();

unsigned char Fold(char c) { return kFold[static_cast<unsigned char>(c)]; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsQuote(char c) { return c == '"' || c == '\''; }

std::string FoldedCopy(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = static_cast<char>(Fold(c));
    return folded;
}

enum class Kind { Blank, Comment, Section, BrokenSection, Entry, Other };

struct Line {
    size_t begin = 0;       // first byte of the line
    size_t contentEnd = 0;  // past the content, before CR LF
    size_t end = 0;         // past the line ending
    Kind kind = Kind::Other;
    std::string_view name;  // section or key name, trimmed
    size_t valueBegin = 0;  // entries: just past the '='

    bool isHeader() const { return kind == Kind::Section || kind == Kind::BrokenSection; }
};

// A UTF-8 byte order mark at the very start belongs to no line: it is
// skipped when reading and kept in front of everything when writing.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

size_t MarkLength(std::string_view text) {
    return text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
}

}  // namespace

bool IsMarkedUtf8(std::string_view text) { return MarkLength(text) != 0; }

namespace {

class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text), pos_(MarkLength(text)) {}

    bool next(Line& line) {
        if (pos_ >= text_.size()) return false;
        line = Line{};
        line.begin = pos_;
        const void* lf = std::memchr(text_.data() + pos_, '\n', text_.size() - pos_);
        if (lf) {
            line.end = static_cast<size_t>(static_cast<const char*>(lf) - text_.data()) + 1;
            line.contentEnd = line.end - 1;
        } else {
            line.end = line.contentEnd = text_.size();
        }
        if (line.contentEnd > line.begin && text_[line.contentEnd - 1] == '\r') --line.contentEnd;
        pos_ = line.end;
        classify(line);
        return true;
    }

private:
    void classify(Line& line) const {
        std::string_view content = text_.substr(line.begin, line.contentEnd - line.begin);
        size_t i = 0;
        while (i < content.size() && IsBlank(content[i])) ++i;
        if (i == content.size()) {
            line.kind = Kind::Blank;
        } else if (content[i] == ';') {
            line.kind = Kind::Comment;
        } else if (content[i] == '[') {
            size_t close = content.find(']', i + 1);
            if (close == std::string_view::npos) {
                line.kind = Kind::BrokenSection;
            } else {
                line.kind = Kind::Section;
                line.name = TrimBlanks(content.substr(i + 1, close - i - 1));
            }
        } else if (size_t eq = content.find('=', i); eq != std::string_view::npos) {
            line.kind = Kind::Entry;
            line.name = TrimBlanks(content.substr(i, eq - i));
            line.valueBegin = line.begin + eq + 1;
        } else {
            line.kind = Kind::Other;
        }
    }

    std::string_view text_;
    size_t pos_;
};

std::string_view ReadableValue(std::string_view raw) {
    raw = raw.substr(0, raw.find('\0'));
    raw = TrimBlanks(raw);
    if (raw.size() >= 2 && IsQuote(raw.front()) && raw.back() == raw.front()) raw = raw.substr(1, raw.size() - 2);
    return raw;
}

std::string StoredValue(std::string_view value) {
    bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                    (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()));
    if (!quote) return std::string(value);
    std::string stored;
    stored.reserve(value.size() + 2);
    stored += '"';
    stored += value;
    stored += '"';
    return stored;
}

std::string_view LineEnding(std::string_view text) {
    size_t lf = text.find('\n');
    return (lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r') ? "\r\n" : "\n";
}

// Ends the text's last line if it has no line ending yet.
void TerminateLastLine(std::string& out, std::string_view eol) {
    if (out.empty() || out.back() == '\n') return;
    out += out.back() == '\r' ? std::string_view("\n") : eol;
}

bool LastLineIsBlank(std::string_view text) {
    // The text ends with a line ending here; look at the line before it.
    const size_t mark = MarkLength(text);
    size_t end = text.size();
    if (end > mark && text[end - 1] == '\n') --end;
    if (end > mark && text[end - 1] == '\r') --end;
    if (end == mark) return true;
    size_t lf = text.rfind('\n', end - 1);
    size_t begin = lf == std::string_view::npos ? mark : lf + 1;
    for (size_t i = begin; i < end; ++i)
        if (!IsBlank(text[i])) return false;
    return true;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section, std::string_view key) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    LineReader reader(text);
    Line line;
    bool inside = false;
    while (reader.next(line)) {
        if (line.isHeader()) {
            if (inside) break;
            inside = line.kind == Kind::Section && SameName(line.name, section);
        } else if (inside && line.kind == Kind::Entry && SameName(line.name, key)) {
            return ReadableValue(text.substr(line.valueBegin, line.contentEnd - line.valueBegin));
        }
    }
    return std::nullopt;
}

int16_t IntegerValue(std::string_view value) {
    size_t i = 0;
    while (i < value.size() && IsBlank(value[i])) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
    uint32_t result = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        result = (result * 10 + static_cast<uint32_t>(value[i] - '0')) & 0xFFFF;
    if (negative) result = (0x10000 - result) & 0xFFFF;
    return static_cast<int16_t>(static_cast<uint16_t>(result));
}

std::vector<std::string_view> SectionNames(std::string_view text) {
    std::vector<std::string_view> names;
    std::unordered_set<std::string> seen;
    LineReader reader(text);
    Line line;
    while (reader.next(line))
        if (line.kind == Kind::Section && seen.insert(FoldedCopy(line.name)).second) names.push_back(line.name);
    return names;
}

std::vector<std::string_view> KeyNames(std::string_view text, std::string_view section) {
    section = TrimBlanks(section);
    std::vector<std::string_view> names;
    std::unordered_set<std::string> seen;
    LineReader reader(text);
    Line line;
    bool inside = false;
    while (reader.next(line)) {
        if (line.isHeader()) {
            if (inside) break;
            inside = line.kind == Kind::Section && SameName(line.name, section);
        } else if (inside && line.kind == Kind::Entry && seen.insert(FoldedCopy(line.name)).second) {
            names.push_back(line.name);
        }
    }
    return names;
}

bool IsStorableSection(std::string_view section) {
    section = TrimBlanks(section);
    return !section.empty() && !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool IsStorableKey(std::string_view key) {
    key = TrimBlanks(key);
    return !key.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos && key.front() != '[' &&
           key.front() != ';';
}

bool IsStorableValue(std::string_view value) { return !HasLineBreak(value); }

std::string SetValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    const std::string_view eol = LineEnding(text);
    const std::string stored = StoredValue(value);

    LineReader reader(text);
    Line line;
    bool inside = false;
    size_t insertAt = std::string_view::npos;  // past the section's last entry or its header
    while (reader.next(line)) {
        if (line.isHeader()) {
            if (inside) break;
            if (line.kind == Kind::Section && SameName(line.name, section)) {
                inside = true;
                insertAt = line.end;
            }
        } else if (inside && line.kind == Kind::Entry) {
            if (SameName(line.name, key)) {
                size_t from = line.valueBegin;
                while (from < line.contentEnd && IsBlank(text[from])) ++from;
                std::string out;
                out.reserve(text.size() + stored.size());
                out.append(text.substr(0, from));
                out.append(stored);
                out.append(text.substr(line.contentEnd));
                return out;
            }
            insertAt = line.end;
        }
    }

    std::string out;
    out.reserve(text.size() + section.size() + key.size() + stored.size() + 16);
    if (insertAt != std::string_view::npos) {
        out.append(text.substr(0, insertAt));
        TerminateLastLine(out, eol);
        out.append(key).append("=").append(stored).append(eol);
        out.append(text.substr(insertAt));
        return out;
    }
    out.append(text);
    if (out.size() > MarkLength(out)) {
        TerminateLastLine(out, eol);
        if (!LastLineIsBlank(out)) out.append(eol);
    }
    out.append("[").append(section).append("]").append(eol);
    out.append(key).append("=").append(stored).append(eol);
    return out;
}

std::string RemoveKey(std::string_view text, std::string_view section, std::string_view key) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    std::string out;
    out.reserve(text.size());
    LineReader reader(text);
    Line line;
    bool inside = false;
    size_t copyFrom = 0;
    while (reader.next(line)) {
        if (line.isHeader()) {
            if (inside) break;
            inside = line.kind == Kind::Section && SameName(line.name, section);
        } else if (inside && line.kind == Kind::Entry && SameName(line.name, key)) {
            out.append(text.substr(copyFrom, line.begin - copyFrom));
            copyFrom = line.end;
        }
    }
    out.append(text.substr(copyFrom));
    return out;
}

std::string RemoveSection(std::string_view text, std::string_view section) {
    section = TrimBlanks(section);
    std::string out;
    out.reserve(text.size());
    LineReader reader(text);
    Line line;
    bool removing = false;
    size_t copyFrom = 0;
    while (reader.next(line)) {
        if (!line.isHeader()) continue;
        if (removing) {
            copyFrom = line.begin;
            removing = false;
        }
        if (line.kind == Kind::Section && SameName(line.name, section)) {
            out.append(text.substr(copyFrom, line.begin - copyFrom));
            removing = true;
        }
    }
    out.append(text.substr(removing ? text.size() : copyFrom));
    return out;
}

}  // namespace platform::ini

// The INI text format of the private-profile files: reading a value and
// producing the text of a file after one change, byte for byte the same
// outside the change.
//
// Lines end with LF or CRLF. A UTF-8 byte order mark at the start of the
// text is no part of the first line, and edits keep it. After leading blanks (space, tab) a line is
//  - blank, or a comment (starts with ';'),
//  - a section header "[name]" (text after ']' is ignored); a '[' without
//    ']' opens a section that no name matches, so the keys under it are
//    never taken for keys of the section before it,
//  - an entry "key=value" (the first '=' splits it),
//  - anything else, which is kept but means nothing.
// Section and key names are trimmed of blanks and compared without regard
// to letter case (code page 1252). Where a section appears twice only the
// first counts, and within it the first line of a key counts.
//
// A value as read: cut at a NUL byte, trimmed of blanks, and one pair of
// enclosing quotes (" or ') removed. A value as written is quoted with "
// whenever reading it back would otherwise change it (surrounding blanks,
// or enclosing quotes of its own), so every value reads back as written.
//
// Every operation is a single pass over the text and keeps no per-line
// state, so files of any length cost linear time and constant extra memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ini {

// Whether the text starts with a UTF-8 byte order mark.
bool IsMarkedUtf8(std::string_view text);

// Names compared the way the store compares section and key names.
bool SameName(std::string_view a, std::string_view b);
std::string_view TrimBlanks(std::string_view text);

// The value of the key in the first section of that name; nullopt when the
// section or the key is absent.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section, std::string_view key);

// A value as an integer: leading blanks skipped, an optional sign, then
// decimal digits up to the first other character, kept to 16 bits (so
// "65535" is -1 and "40000" is -25536). No digits at all give 0.
int16_t IntegerValue(std::string_view value);

// The distinct section names, or the distinct key names of the first
// section of that name, in file order (the first spelling of each).
std::vector<std::string_view> SectionNames(std::string_view text);
std::vector<std::string_view> KeyNames(std::string_view text, std::string_view section);

// Whether a name or value can be stored at all: no line breaks, a key
// without '=' that does not look like a header or comment, a section
// without ']'. Names are checked after trimming.
bool IsStorableSection(std::string_view section);
bool IsStorableKey(std::string_view key);
bool IsStorableValue(std::string_view value);

// The text after one change. Setting replaces the first line of the key
// (keeping its spelling and the blanks after '='), or adds the key after
// the last entry of the section, or adds the section at the end. Removing
// a key removes every line of it from the first section of that name;
// removing a section removes every section of that name, from its header
// to the next header. New lines use the file's line ending (CRLF when its
// first line ends so, else LF).
std::string SetValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value);
std::string RemoveKey(std::string_view text, std::string_view section, std::string_view key);
std::string RemoveSection(std::string_view text, std::string_view section);

}  // namespace platform::ini

// The help engine's files: a small text format of the platform's own, in
// UTF-8, turned into code page 1252 when read.
//
//   # a comment
//   @title Caption of the help window
//   @topic 9000 Heading of the topic
//   Text of a paragraph, over as many lines as it takes;
//   a blank line ends the paragraph.
//   * A paragraph of a list, with a bullet.
//   @see 9001 9002
//
// Each topic has a context number of its own; the first topic is the
// contents. "@see" links the topic to others, shown by their headings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform::user {

struct HelpParagraph {
    std::string text;  // code page 1252, lines joined with spaces
    bool bullet = false;
};

struct HelpTopic {
    DWORD context = 0;
    std::string heading;
    std::vector<HelpParagraph> paragraphs;
    std::vector<DWORD> seeAlso;  // context numbers of topics of the same file
};

struct HelpFile {
    std::string title;
    std::vector<HelpTopic> topics;
    const HelpTopic* find(DWORD context) const;
};

// The file's topics; nothing, with the line and the reason in `error`, when
// the text is not such a file.
std::optional<HelpFile> ParseHelpFile(std::string_view utf8, std::string& error);

}  // namespace platform::user

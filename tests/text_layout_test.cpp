// Laying out dialog texts: "&" prefixes, line breaks, word wrap, alignment
// and the character boundaries of the edit control.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "platform/text/font.h"
#include "platform/text/layout.h"

namespace {

using platform::text::Align;
using platform::text::CharBoundaries;
using platform::text::DialogBaseUnits;
using platform::text::Font;
using platform::text::FontCatalog;
using platform::text::LayoutOptions;
using platform::text::LayoutText;
using platform::text::StripPrefixes;
using platform::text::TextLayout;

// The font is static as well as the catalog, so the returned reference stays valid. The catalog is
// declared first and is therefore destroyed last.
Font& Arial8() {
    static FontCatalog catalog;
    static auto font = catalog.open({"Arial", 8});
    return *font;
}

std::vector<std::string> Lines(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.lines) out.push_back(line.text);
    return out;
}

// The static texts of the two dialogs: 140 x 40 dialog units.
int StaticWidth() { return 140 * DialogBaseUnits(Arial8()).x / 4; }
// A dialog unit is a quarter of the horizontal base unit and an eighth of the vertical one. With
// base units of 6 and 12 the static measures 140 * 6 / 4 = 210 by 40 * 12 / 8 = 60 pixels.
int StaticHeight() { return 40 * DialogBaseUnits(Arial8()).y / 8; }

TEST(TextLayout, PrefixesAreTakenOutAndUnderlined) {
    struct Case {
        const char* text;
        const char* shown;
        std::vector<int> underlined;
        char accelerator;
    };
    // Underlined positions count in the shown text, not in the source. In "&&&x" the first two
    // make a literal "&" at 0 and the third marks "x" at 1. With several marks all are underlined,
    // but the first gives the accelerator. A lone "&" at the end disappears.
    const Case cases[] = {
        {"&Kennwort:", "Kennwort:", {0}, 'K'},
        {"&OK", "OK", {0}, 'O'},
        {"Ab&bruch", "Abbruch", {2}, 'b'},
        {"Fish && Chips", "Fish & Chips", {}, 0},
        {"&&&x", "&x", {1}, 'x'},
        {"&a&b", "ab", {0, 1}, 'a'},
        {"Ende&", "Ende", {}, 0},
        {"", "", {}, 0},
    };
    for (const Case& c : cases) {
        const auto p = StripPrefixes(c.text);
        EXPECT_EQ(p.text, c.shown) << c.text;
        EXPECT_EQ(p.underlined, c.underlined) << c.text;
        EXPECT_EQ(p.accelerator, c.accelerator) << c.text;
    }
    // Without prefix handling the "&" is an ordinary character.
    const auto raw = LayoutText(Arial8(), "&OK", LayoutOptions{0, false});
    // The 0 in the options means no wrap width, and false turns prefix handling off.
    EXPECT_EQ(Lines(raw), std::vector<std::string>{"&OK"});
    EXPECT_TRUE(raw.lines[0].underlined.empty());
    EXPECT_EQ(raw.accelerator, 0);
}

TEST(TextLayout, PromptTextWrapsIntoItsStatic) {
    Font& font = Arial8();
    const std::string text =
        "Der Bildschirmschoner, den Sie verwenden, verf\xFCgt \xFC"
        "ber einen Kennwortschutz.\n\nGeben Sie bitte das Kennwort ein.";
    const auto layout = LayoutText(font, text, LayoutOptions{StaticWidth()});
    // Five lines of 12 pixels are 60, exactly the height of the static; one more line would not
    // fit. ASSERT, because the checks below index the lines.
    ASSERT_EQ(layout.lines.size(), 5u);
    EXPECT_EQ(layout.lines[3].text, "");  // the empty line is kept
    EXPECT_EQ(layout.lines[4].text, "Geben Sie bitte das Kennwort ein.");
    // All of it fits the static, and every word is still there in order.
    EXPECT_LE(layout.height, StaticHeight());
    std::string joined;
    for (const auto& line : layout.lines) {
        EXPECT_LE(line.width, StaticWidth()) << line.text;
        EXPECT_EQ(line.width, font.TextWidth(line.text));
        // The line's index comes from its address within the vector, so the loop must take the
        // lines by reference; a copy would give a meaningless difference.
        EXPECT_EQ(line.top, static_cast<int>(&line - layout.lines.data()) * font.height());
        // The space dropped at each wrap is put back as one space, and the empty line adds
        // nothing.
        if (!line.text.empty()) joined += (joined.empty() ? "" : " ") + line.text;
    }
    EXPECT_EQ(joined,
              "Der Bildschirmschoner, den Sie verwenden, verf\xFCgt \xFC"
              "ber einen Kennwortschutz. Geben Sie bitte das Kennwort ein.");
    // Each line is as full as it can be: its next word would not fit.
    for (size_t i = 0; i + 1 < 3; ++i) {
        // If the next line is a single word, find returns npos and substr takes the whole line.
        const std::string next = layout.lines[i + 1].text.substr(0, layout.lines[i + 1].text.find(' '));
        EXPECT_GT(font.TextWidth(layout.lines[i].text + " " + next), StaticWidth()) << i;
    }
    // Where the breaks fall depends on the face's widths, so the exact lines are checked for this
    // face alone; the checks above hold for any.
    if (font.family() == "Liberation Sans") {
        EXPECT_EQ(Lines(layout),
                  (std::vector<std::string>{"Der Bildschirmschoner, den Sie",
                                            "verwenden, verf\xFCgt \xFC"
                                            "ber einen",
                                            "Kennwortschutz.", "", "Geben Sie bitte das Kennwort ein."}));
    }
}

TEST(TextLayout, WrongPasswordTextFitsItsStatic) {
    const auto layout = LayoutText(Arial8(),
                                   "Falsches Kennwort!\n\nPr\xFC"
                                   "fen Sie bitte das Kennwort und versuchen Sie es erneut.",
                                   LayoutOptions{StaticWidth()});
    // Two lines are fixed by the breaks in the text, and the sentence after them is too long for
    // one line, so at least four must result.
    ASSERT_GE(layout.lines.size(), 4u);
    EXPECT_EQ(layout.lines[0].text, "Falsches Kennwort!");
    EXPECT_EQ(layout.lines[1].text, "");
    EXPECT_LE(layout.height, StaticHeight());
}

TEST(TextLayout, LongWordBreaksBetweenCharacters) {
    Font& font = Arial8();
    const std::string word = "Bildschirmschoner";
    // The box holds five letters of a word of seventeen, so the word needs several lines whatever
    // the face.
    const int width = font.TextWidth("Bilds");
    const auto layout = LayoutText(font, "ab " + word + " cd", LayoutOptions{width});
    std::string joined;
    ASSERT_GE(layout.lines.size(), 5u);
    EXPECT_EQ(layout.lines.front().text, "ab");  // the long word starts a line
    EXPECT_EQ(layout.lines.back().text, "cd");
    // Leaves out the first and last line, which hold "ab" and "cd"; what lies between must be
    // pieces of the long word.
    for (size_t i = 1; i + 1 < layout.lines.size(); ++i) {
        const auto& line = layout.lines[i];
        EXPECT_FALSE(line.text.empty());
        EXPECT_LE(line.width, width) << line.text;
        joined += line.text;
    }
    // The pieces are joined with nothing between them, so a hyphen added at a break or a lost
    // letter would show.
    EXPECT_EQ(joined, word);
    // A box narrower than any character still moves on, one per line.
    EXPECT_EQ(Lines(LayoutText(font, "abc", LayoutOptions{1})), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(TextLayout, SpacesAtAWrapAreDroppedLeadingOnesKept) {
    Font& font = Arial8();
    // The box has room for two of the spaces after "ab", yet they count neither in the line's text
    // nor in its width.
    const auto layout = LayoutText(font, "  ab    cd", LayoutOptions{font.TextWidth("  ab  ")});
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"  ab", "cd"}));
    EXPECT_EQ(layout.lines[0].width, font.TextWidth("  ab"));
}

TEST(TextLayout, LineBreaks) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // "\r\n" is one break, while a lone "\r" or "\n" is one each. A break at the end opens an
    // empty last line, and an empty text still has one line, so its height is never 0.
    const Case cases[] = {
        {"", {""}},         {"a\nb", {"a", "b"}}, {"a\r\nb\rc\nd", {"a", "b", "c", "d"}}, {"a\n\nb", {"a", "", "b"}},
        {"a\n", {"a", ""}},
    };
    for (const Case& c : cases) {
        const auto layout = LayoutText(Arial8(), c.text, LayoutOptions{500});
        EXPECT_EQ(Lines(layout), c.lines) << c.text;
        EXPECT_EQ(layout.height, static_cast<int>(c.lines.size()) * Arial8().height());
    }
    // Without a wrap width nothing wraps.
    const std::string longLine(200, 'x');
    EXPECT_EQ(LayoutText(Arial8(), longLine).lines.size(), 1u);
}

TEST(TextLayout, UnderlineFollowsItsCharacterOntoTheNextLine) {
    Font& font = Arial8();
    // Wide enough for "Eins Z" but not for "Eins Zwei", so the wrap falls just before the marked
    // word. "Z" is at 5 in the whole text and must be counted from its own line's start, at 0.
    const auto layout = LayoutText(font, "Eins &Zwei", LayoutOptions{font.TextWidth("Eins Z")});
    ASSERT_EQ(Lines(layout), (std::vector<std::string>{"Eins", "Zwei"}));
    EXPECT_TRUE(layout.lines[0].underlined.empty());
    EXPECT_EQ(layout.lines[1].underlined, std::vector<int>{0});
    EXPECT_EQ(layout.accelerator, 'Z');
}

TEST(TextLayout, AlignmentInTheBox) {
    Font& font = Arial8();
    const int w = font.TextWidth("OK");
    struct Case {
        Align align;
        int left;
    };
    // The "&" takes no width, so the offsets follow from "OK" alone. Centring uses whole-number
    // division, which leaves an odd spare pixel on the right.
    for (const Case& c : {Case{Align::Left, 0}, Case{Align::Center, (60 - w) / 2}, Case{Align::Right, 60 - w}}) {
        LayoutOptions options;
        options.boxWidth = 60;
        options.align = c.align;
        const auto layout = LayoutText(font, "&OK", options);
        EXPECT_EQ(layout.lines[0].left, c.left);
        // The layout's width is that of the text and does not grow to the box.
        EXPECT_EQ(layout.width, w);
    }
}

TEST(TextLayout, CharacterBoundariesForTheCaret) {
    Font& font = Arial8();
    const std::string text = "K\xE4se & \x80";
    const auto x = CharBoundaries(font, text);
    // A text of n characters has n + 1 caret places, one before each character and one after the
    // last.
    ASSERT_EQ(x.size(), text.size() + 1);
    EXPECT_EQ(x.front(), 0);
    EXPECT_EQ(x.back(), font.TextWidth(text));
    // Each step equals the character's own advance, so there is no kerning between pairs. The cast
    // keeps bytes such as 0xE4 from turning negative.
    for (size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(x[i + 1] - x[i], font.advance(static_cast<unsigned char>(text[i])));
    // An empty text still has one place for the caret.
    EXPECT_EQ(CharBoundaries(font, ""), std::vector<int>{0});
    // Clicks go to the nearest boundary.
    EXPECT_EQ(platform::text::NearestBoundary(x, -5), 0);
    // One pixel into the third character is still nearer to its left edge. Positions before the
    // text or past its end go to the first or last boundary.
    EXPECT_EQ(platform::text::NearestBoundary(x, x[2] + 1), 2);
    EXPECT_EQ(platform::text::NearestBoundary(x, 10000), static_cast<int>(text.size()));
}

}  // namespace

// The stored form of the password.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "password/scramble.h"
#include "platform/kernel.h"

namespace {

std::string Scrambled(std::string text) {
    char buf[64] = {};
    std::strncpy(buf, text.c_str(), sizeof buf - 1);
    ScramblePassword(buf);
    return buf;
}

bool Accepted(unsigned char b) {
    return (b >= 0x21 && b <= 0x7E && b != '=' && b != '[' && b != ']') || b == 0x91 || b == 0x92 || b >= 0xA0;
}

TEST(ScrambleStep, AppliesOnlyWhenTheResultIsAccepted) {
    struct Case {
        BYTE c;
        WORD v;
        BOOL applied;
        BYTE after;
    } cases[] = {
        {'A', 3, 1, 'B'},      {'A', 0x7C, 0, 'A'},  // would be "="
        {'A', 0x61, 0, 'A'},                         // would be the space
        {'A', 0x1A, 0, 'A'},                         // would be "["
        {'A', 0x0141, 0, 'A'},                       // only the low byte counts: 0x41 gives 0
        {'A', 0xD0, 1, 0x91},  {'A', 0xC1, 0, 'A'},  // 0x80 is refused
        {'A', 0xE1, 1, 0xA0},
    };
    for (const auto& c : cases) {
        BYTE ch = c.c;
        EXPECT_EQ(ScrambleStep(&ch, c.v), c.applied) << int(c.v);
        EXPECT_EQ(ch, c.after) << int(c.v);
    }
    int accepted = 0;
    for (int b = 0; b < 256; ++b) {
        BYTE ch = 0;
        accepted += ScrambleStep(&ch, static_cast<WORD>(b));
    }
    EXPECT_EQ(accepted, 189);
}

TEST(ScramblePassword, CaseInsensitiveSameLengthNoNul) {
    EXPECT_EQ(Scrambled("geheim"), Scrambled("GEHEIM"));
    EXPECT_EQ(Scrambled("M\xFCller"), Scrambled("M\xDC"
                                                "LLER"));  // umlauts fold too
    EXPECT_NE(Scrambled("geheim"), Scrambled("geheim1"));
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        int n = static_cast<int>(rng() % 21);
        std::string text;
        for (int k = 0; k < n; ++k) text += static_cast<char>(1 + rng() % 255);
        std::string upper = text;
        AnsiUpper(upper.data());
        std::string out = Scrambled(text);
        ASSERT_EQ(out.size(), text.size());
        // A byte is either the result of an applied step or the upper-cased
        // input byte whose steps were all refused.
        for (size_t k = 0; k < out.size(); ++k) {
            unsigned char b = static_cast<unsigned char>(out[k]);
            ASSERT_TRUE(Accepted(b) || out[k] == upper[k]) << i << " " << k;
        }
    }
}

TEST(ScramblePassword, KnownStoredForms) {
    // The stored format is shared with every program that reads the password:
    // these values must never change.
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"", ""},            // no pass
        {"0", "\x6B"},       // one pass: the step with the length, then the start value
        {"0a", "\x6A\x72"},  // a forward pass, then a backward one
        {"a", "\x40"},
        {"kennwort", "\x4B\x45\x4E\x4E\x53\x4F\x52\x54"},
        {"Velkaris", "\x56\x45\x4C\x4B\x41\x52\x49\x5C"},
        {"12345678901234567890", "\x31\x32\x33\x23\x35\x36\x37\x38\x39\x30\x31\x32\x33\x2D\x35\x68\x5E\x69\x40\x79"},
        {"geheim!", "\x47\x45\x48\x75\x30\x79\x34"},
    };
    for (const auto& c : cases) EXPECT_EQ(Scrambled(c.typed), c.stored) << c.typed;
}

}  // namespace

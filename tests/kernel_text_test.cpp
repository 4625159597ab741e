// The kernel's text services, procedure instances and the module's strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/api/desktop.h"
#include "platform/kernel.h"
#include "platform/kernel/cp1252.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/handle_allocator.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/proc_instances.h"
#include "resources/module_resources.h"

namespace {

// Checks text formatting, comparison, case mapping, the string table, procedure instances and the
// pen extension, mostly by running tables of inputs and expected results through the global calls.
// The tests of this fixture share one desktop: each starts a fresh instance there, installs the
// module's resources, and drops armed faults when it ends. What a test sets on that desktop, such
// as a fault or a module, is what the global calls then see. PenExtension builds on the fixture
// with a module whose entry records its calls. The code page test works on the bare conversions
// and needs no desktop.
class KernelText : public ::testing::Test {
protected:
    void SetUp() override {
        platform::TheDesktop().StartFreshInstance();
        InstallModuleResources();
    }
    // Faults are armed on the shared desktop, so one that a test did not use up could otherwise
    // make a call in a later test fail.
    void TearDown() override { platform::TheDesktop().faults().reset(); }
};

// ---- wsprintf ----

struct IntCase {
    const char* format;
    // Passed as a full int whatever the format says, so a case without 'l' can carry bits above
    // the sixteen that count.
    int value;
    const char* expected;
};

// Worked cases: 40000 under %i is 40000 - 65536 = -25536, and 0x12345 under %x keeps only 0x2345.
// The sign counts towards the width, so -42 under %05d has room for four digits and gives -0042.
// Precision counts digits alone: -7 under %6.3d becomes -007 and is then padded with two spaces to
// six. A '-' flag overrides '0', so %-05d pads on the right with spaces.
const IntCase kIntCases[] = {
    // Without 'l' only 16 bits count, signed for %d and %i.
    {"%d", -1, "-1"},
    {"%d", 65535, "-1"},
    {"%d", 32767, "32767"},
    {"%d", -32768, "-32768"},
    {"%d", 32768, "-32768"},
    {"%d", 0, "0"},
    {"%i", 40000, "-25536"},
    {"%u", -1, "65535"},
    {"%u", 65536, "0"},
    {"%x", 0xBEEF, "beef"},
    {"%X", 0xBEEF, "BEEF"},
    {"%x", 0x12345, "2345"},
    // With 'l' all 32 bits.
    {"%ld", 100000, "100000"},
    {"%ld", -100000, "-100000"},
    {"%ld", INT32_MIN, "-2147483648"},
    {"%li", 65535, "65535"},
    {"%lu", -1, "4294967295"},
    {"%lx", 0x12345, "12345"},
    {"%lX", static_cast<int>(0xDEADBEEFu), "DEADBEEF"},
    // Width, flags and precision.
    {"%5d", 42, "   42"},
    {"%-5d|", 42, "42   |"},
    {"%05d", 42, "00042"},
    {"%05d", -42, "-0042"},
    {"%-05d|", 42, "42   |"},
    {"%2d", 12345, "12345"},
    {"%.3d", 7, "007"},
    {"%6.3d", -7, "  -007"},
    {"%04X", 0xAB, "00AB"},
    {"%#x", 255, "0xff"},
    {"%#X", 255, "0XFF"},
    {"%8ld", -100000, " -100000"},
    // Characters, literal text and the percent sign.
    {"[%d]", 0, "[0]"},
    {"%%%d", 5, "%5"},
    {"%c", 'A', "A"},
    {"%3c", 0xC4, "  \xC4"},
    {"%-3c|", 'x', "x  |"},
    {"Speed=%d ms", 50, "Speed=50 ms"},
};

TEST_F(KernelText, WsprintfFormatsIntegersAsSixteenBitUnlessLong) {
    for (const IntCase& c : kIntCases) {
        char buffer[64];
        // The filler leaves no zero byte behind, so the text can only end where wsprintf itself
        // wrote a NUL.
        std::memset(buffer, '#', sizeof buffer);
        SHORT written = wsprintf(buffer, c.format, c.value);
        EXPECT_STREQ(buffer, c.expected) << "format " << c.format << " value " << c.value;
        // The return value counts the characters without the terminating NUL.
        EXPECT_EQ(written, static_cast<SHORT>(std::strlen(c.expected))) << c.format;
    }
}

struct TextCase {
    const char* format;
    const char* value;
    const char* expected;
};

// Precision cuts the text before the width pads it: "abc" under %-8.2s becomes "ab" and then gets
// six spaces. A precision longer than the text changes nothing, and a null text is written as
// (null).
const TextCase kTextCases[] = {
    {"%s", "abc", "abc"},
    {"%s", "", ""},
    {"%.5s", "Kennwort", "Kennw"},
    {"%.0s|", "Kennwort", "|"},
    {"%.20s", "abc", "abc"},
    {"%8s|", "abc", "     abc|"},
    {"%-8s|", "abc", "abc     |"},
    {"%-8.2s|", "abc", "ab      |"},
    {"[%s]", "\xC4nderung", "[\xC4nderung]"},
    {"%s", nullptr, "(null)"},
};

TEST_F(KernelText, WsprintfFormatsTextsWithWidthAndPrecision) {
    for (const TextCase& c : kTextCases) {
        char buffer[64];
        SHORT written = wsprintf(buffer, c.format, c.value);
        EXPECT_STREQ(buffer, c.expected) << c.format;
        EXPECT_EQ(written, static_cast<SHORT>(std::strlen(c.expected))) << c.format;
    }
}

TEST_F(KernelText, WsprintfTakesEachArgumentAtItsOwnWidth) {
    char buffer[64];
    // 70000 does not fit in sixteen bits and would come out as 4464 if %ld were read like %d,
    // while 65535 still fits %u. The 17 is the length of the whole line, its four spaces included.
    EXPECT_EQ(wsprintf(buffer, "%d %ld %s %c %u", 1, 70000, "x", 'y', 65535), 17);
    EXPECT_STREQ(buffer, "1 70000 x y 65535");
}

TEST_F(KernelText, WsprintfCutsOutputAtTheOldPlatformsLimit) {
    const std::string longText(2000, 'x');
    // Longer than the 1024 bytes wsprintf may fill, so that a write past the limit lands in the
    // buffer and shows up as a lost '#'.
    char buffer[1100];

    // Literal text, a %s argument and a number split by the limit are all cut
    // at 1023 characters and a NUL, and nothing is written beyond.
    const std::string prefix(1020, 'p');
    // In the first case the long text is itself the format and holds no percent sign, so its null
    // argument is not used.
    const struct {
        const char* format;
        const char* text;
        std::string expected;
    } cases[] = {
        {longText.c_str(), nullptr, std::string(1023, 'x')},
        {"%s", longText.c_str(), std::string(1023, 'x')},
        {"ab%s", longText.c_str(), "ab" + std::string(1021, 'x')},
    };
    for (const auto& c : cases) {
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(wsprintf(buffer, c.format, c.text), 1023);
        EXPECT_EQ(std::string(buffer), c.expected);
        // Index 1023 holds the NUL, so 1024 is the first byte that must stay untouched.
        EXPECT_EQ(buffer[1024], '#');
    }

    std::memset(buffer, '#', sizeof buffer);
    // 1020 characters of prefix leave room for three more, so 12345 is cut to 123 in the middle of
    // the number.
    const std::string format = prefix + "%d";
    EXPECT_EQ(wsprintf(buffer, format.c_str(), 12345), 1023);
    EXPECT_EQ(std::string(buffer), prefix + "123");
    EXPECT_EQ(buffer[1024], '#');
}

// ---- comparison and case ----

TEST_F(KernelText, LstrcmpiFoldsCaseInCodePage1252) {
    // The result is exactly -1, 0 or 1, and null compares like an empty text. Some literals are
    // split because a hex escape takes in all hex digits that follow: "\xDF" directly before an
    // 'e' would read as one longer number.
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"\xC4RGER", "\xE4rger", 0},  // ÄRGER, ärger
        {"stra\xDF"
         "e",
         "STRA\xDF"
         "E",
         0},                                          // ß stays ß on both sides
        {"\xDF", "SS", 1},                            // and is not SS
        {"\xC9t\xC9", "\xE9t\xE9", 0},                // ÉTÉ, été
        {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", 0},  // ŠŒŽŸ, šœžÿ
        {"\xF7", "\xD7", 1},                          // ÷ and × are no letters
        {"/s", "/S", 0},
        {"abc", "ABD", -1},
        {"a", "ab", -1},
        {"\xE4", "b", 1},  // bytes, not the alphabet: Ä after B
        {"\x80", "a", 1},  // bytes compare unsigned
        {"", "", 0},
        {nullptr, "", 0},
        {nullptr, "a", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lstrcmpi(c.a, c.b), c.expected) << (c.a ? c.a : "(null)") << " / " << c.b;
        // Swapping the sides must flip the sign, so each row also tests the opposite order. Only
        // the a side is ever null in the table, which is why only a is guarded when printed.
        EXPECT_EQ(lstrcmpi(c.b, c.a), -c.expected) << c.b << " / " << (c.a ? c.a : "(null)");
    }
}

// Without folding, \xC4 and \xE4 differ, where lstrcmpi finds them equal. A null text equals an
// empty one here too.
TEST_F(KernelText, LstrcmpComparesUnsignedBytes) {
    EXPECT_EQ(lstrcmp("abc", "abc"), 0);
    EXPECT_EQ(lstrcmp("a", "A"), 1);
    EXPECT_EQ(lstrcmp("\xC4", "\xE4"), -1);
    EXPECT_EQ(lstrcmp("\x80", "a"), 1);
    EXPECT_EQ(lstrcmp("ab", "a"), 1);
    EXPECT_EQ(lstrcmp(nullptr, nullptr), 0);
    EXPECT_EQ(lstrcmp("", nullptr), 0);
}

// The case rules, written out independently of the platform's table.
BYTE ExpectedUpper(int c) {
    if (c >= 'a' && c <= 'z') return static_cast<BYTE>(c - 0x20);
    // 0xF7 is the division sign in the middle of the letters and has no capital. 0xFF is left out
    // of the range because subtracting 0x20 would give 0xDF, the sharp s; its capital is at 0x9F,
    // handled below. 0xDF itself falls through unchanged.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<BYTE>(c - 0x20);
    switch (c) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        return 0x9F;
    }
    return static_cast<BYTE>(c);
}

// The mirror of ExpectedUpper: 0xD7, the multiplication sign, is skipped among the capitals, 0xDF
// stays as it is, and 0x9F goes up to 0xFF.
BYTE ExpectedLower(int c) {
    if (c >= 'A' && c <= 'Z') return static_cast<BYTE>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<BYTE>(c + 0x20);
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    }
    return static_cast<BYTE>(c);
}

TEST_F(KernelText, AnsiUpperAndLowerMapEveryByteByTheCodePageRules) {
    char upper[256];
    char lower[256];
    // Byte c sits at index c - 1. Zero is left out because it would end the string, and the last
    // index, 255, takes the NUL.
    for (int c = 1; c < 256; ++c) upper[c - 1] = lower[c - 1] = static_cast<char>(c);
    upper[255] = lower[255] = '\0';

    // Both sides are char pointers, so this compares addresses: the conversion works in place and
    // returns the buffer it was given.
    EXPECT_EQ(AnsiUpper(upper), upper);
    EXPECT_EQ(AnsiLower(lower), lower);
    for (int c = 1; c < 256; ++c) {
        EXPECT_EQ(static_cast<BYTE>(upper[c - 1]), ExpectedUpper(c)) << "byte " << c;
        EXPECT_EQ(static_cast<BYTE>(lower[c - 1]), ExpectedLower(c)) << "byte " << c;
    }
    EXPECT_EQ(AnsiUpper(nullptr), nullptr);
}

TEST(KernelCp1252, EveryByteHasItsCharacterAndBack) {
    using platform::cp1252::FromUnicode;
    using platform::cp1252::ToUnicode;
    struct Case {
        BYTE byte;
        char32_t unicode;
    };
    for (const Case& c : {Case{'A', U'A'}, Case{0x0A, 0x0A}, Case{0x80, 0x20AC}, Case{0x84, 0x201E}, Case{0x8A, 0x0160},
                          Case{0x93, 0x201C}, Case{0x9F, 0x0178}, Case{0xA0, 0xA0}, Case{0xDF, 0xDF}, Case{0xE4, 0xE4},
                          Case{0xFF, 0xFF},
                          // the five bytes the code page leaves undefined: their C1 controls
                          Case{0x81, 0x81}, Case{0x8D, 0x8D}, Case{0x8F, 0x8F}, Case{0x90, 0x90}, Case{0x9D, 0x9D}}) {
        EXPECT_EQ(ToUnicode(c.byte), c.unicode) << int(c.byte);
    }
    // FromUnicode returns an optional, which equals the byte only when it holds a value. The round
    // trip also proves that no two bytes share a character, since one of them would then not come
    // back.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(FromUnicode(ToUnicode(static_cast<BYTE>(b))), static_cast<BYTE>(b)) << b;
    // Characters outside the code page have no byte, the other C1 controls
    // among them.
    for (char32_t c : {char32_t{0x80}, char32_t{0x9F}, char32_t{0x0100}, char32_t{0x4E00}, char32_t{0x1F600}})
        EXPECT_FALSE(FromUnicode(c).has_value()) << std::hex << static_cast<uint32_t>(c);
}

TEST_F(KernelText, LstrlenAndLstrcpy) {
    char buffer[16] = "old text";
    EXPECT_EQ(lstrcpy(buffer, "\xC4nderung"), buffer);
    EXPECT_STREQ(buffer, "\xC4nderung");
    // The length counts bytes, one for each character in this code page, so the leading \xC4 adds
    // one to the seven letters after it.
    EXPECT_EQ(lstrlen(buffer), 8);
    EXPECT_EQ(lstrlen(""), 0);
    EXPECT_EQ(lstrlen(nullptr), 0);
    // Copying from null is allowed and empties the destination.
    lstrcpy(buffer, nullptr);
    EXPECT_STREQ(buffer, "");
}

// ---- the string table ----

TEST_F(KernelText, LoadStringGivesEachTextOfTheTableIntoItsBuffer) {
    // Each text with the capacity of the buffer the system loads it into.
    const struct {
        UINT id;
        // Includes the byte for the NUL, so a text may have at most capacity - 1 characters.
        SHORT capacity;
        const char* text;
    } table[] = {
        {1000, 22, "PWProtected"},
        {1001, 13, "control.ini"},
        {1002, 22, "ScreenSaver"},
        {1003, 16, "Password"},
        {1004, 255,
         "Das neue Kennwort und die Kontrolleingabe stimmen nicht \xFC"
         "berein.\n\n"
         "Versuchen Sie es erneut."},
        {1005, 30, "\xC4ndere Kennwort..."},
        {1006, 255,
         "Das alte Kennwort stimmt nicht.\n\nPr\xFC"
         "fen Sie die Eingabe und versuchen Sie es "
         "erneut."},
        {1007, 40, "Screen Saver.Velkaris Varo1 Fac"},
    };
    for (const auto& entry : table) {
        std::vector<char> buffer(entry.capacity, '#');
        SHORT copied = LoadString(1, entry.id, buffer.data(), entry.capacity);
        EXPECT_EQ(std::string(buffer.data()), entry.text) << entry.id;
        EXPECT_EQ(copied, static_cast<SHORT>(std::strlen(entry.text))) << entry.id;
    }
}

TEST_F(KernelText, LoadStringCutsToTheBufferAndEmptiesItWhenAbsent) {
    char buffer[24];
    // One byte is always kept for the NUL. The 11 characters of control.ini just fit into 12
    // bytes, a capacity of 11 leaves 10 of them, and a capacity of 1 leaves an empty text. A
    // missing string also gives an empty text and a length of 0.
    const struct {
        UINT id;
        SHORT capacity;
        const char* text;
    } cases[] = {
        {1001, 13, "control.ini"},  // needs 12 of its 13 bytes
        {1001, 12, "control.ini"},
        {1001, 11, "control.in"},
        {1001, 5, "cont"},
        {1001, 1, ""},
        {999, 16, ""},  // no such string
    };
    for (const auto& c : cases) {
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(LoadString(1, c.id, buffer, c.capacity), static_cast<SHORT>(std::strlen(c.text)));
        EXPECT_STREQ(buffer, c.text) << c.id << " into " << c.capacity;
        // The largest capacity in the table is 16, so this index stays inside the 24 bytes of the
        // buffer. A new case must keep its capacity below 24.
        EXPECT_EQ(buffer[c.capacity], '#') << "wrote past the buffer";
    }

    // No room at all: nothing is written.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(LoadString(1, 1001, buffer, 0), 0);
    EXPECT_EQ(LoadString(1, 1001, buffer, -1), 0);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(LoadString(1, 1001, nullptr, 13), 0);
}

TEST_F(KernelText, LoadStringFailsOnRequest) {
    // Armed for one failure: the first call returns 0 and empties the buffer, the second loads the
    // text as usual.
    platform::TheDesktop().faults().arm(platform::Fault::LoadString, 1);
    char buffer[13];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(LoadString(1, 1001, buffer, 13), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LoadString(1, 1001, buffer, 13), 11);
    EXPECT_STREQ(buffer, "control.ini");
}

// ---- procedure instances ----

LRESULT TestWndProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
BOOL TestDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
LRESULT TestHookProc(SHORT, WPARAM, LPMSG) { return 0; }

// The table remembers the kind of each procedure along with its address, so looking up a window
// procedure's instance as a dialog procedure finds nothing. The exact counts rely on the fresh
// instance from SetUp starting with an empty table.
TEST_F(KernelText, MakeProcInstanceWrapsEachKindOfProcedure) {
    platform::ProcInstanceTable& table = platform::TheDesktop().procInstances();
    FARPROC wnd = MakeProcInstance(TestWndProc, 1);
    FARPROC dlg = MakeProcInstance(TestDlgProc, 1);
    FARPROC hook = MakeProcInstance(TestHookProc, 1);
    ASSERT_NE(wnd, 0u);
    ASSERT_NE(dlg, 0u);
    ASSERT_NE(hook, 0u);
    EXPECT_EQ(table.find<WNDPROC>(wnd), &TestWndProc);
    EXPECT_EQ(table.find<DLGPROC>(dlg), &TestDlgProc);
    EXPECT_EQ(table.find<HOOKPROC>(hook), &TestHookProc);
    EXPECT_EQ(table.find<DLGPROC>(wnd), nullptr);
    EXPECT_EQ(table.liveCount(), 3u);

    FreeProcInstance(dlg);
    EXPECT_EQ(table.find<DLGPROC>(dlg), nullptr);
    FreeProcInstance(dlg);  // a second free and a free of 0 do nothing
    FreeProcInstance(0);
    EXPECT_EQ(table.liveCount(), 2u);
}

TEST_F(KernelText, MakeProcInstanceFailsOnRequest) {
    // The last argument lets one call through before the single failure, so the first succeeds,
    // the second returns 0 and the third works again.
    platform::TheDesktop().faults().arm(platform::Fault::MakeProcInstance, 1, 1);
    FARPROC first = MakeProcInstance(TestDlgProc, 1);
    FARPROC second = MakeProcInstance(TestDlgProc, 1);
    FARPROC third = MakeProcInstance(TestHookProc, 1);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(second, 0u);
    EXPECT_NE(third, 0u);
    EXPECT_EQ(platform::TheDesktop().procInstances().liveCount(), 2u);
    // The fault is used up by now, so this 0 comes from the null procedure. The cast is there to
    // say which kind of procedure is meant.
    EXPECT_EQ(MakeProcInstance(static_cast<DLGPROC>(nullptr), 1), 0u);
}

// ---- the pen extension ----

class PenExtension : public KernelText {
protected:
    // The base comes first, so that the module is added to the instance the test will use. The
    // entry captures this fixture, which ties the module's life to the test.
    void SetUp() override {
        KernelText::SetUp();
        platform::ModuleRegistry& modules = platform::TheDesktop().modules();
        pen_ = modules.add("PENWIN");
        ASSERT_NE(pen_, 0);
        modules.exportEntry(pen_, "RegisterPenApp",
                            [this](WORD flags, BOOL registering) { calls_.emplace_back(flags, registering); });
        modules.setPenExtension(pen_);
    }
    // Modules outlive a fresh instance, so without the removal the desktop would keep an entry
    // that points to a destroyed fixture. remove must also accept a handle that is already gone,
    // as one test removes the module itself.
    void TearDown() override {
        platform::TheDesktop().modules().remove(pen_);
        KernelText::TearDown();
    }

    HMODULE pen_ = 0;
    // The arguments of each call that reached the entry, in order.
    std::vector<std::pair<WORD, BOOL>> calls_;
};

TEST_F(KernelText, GetProcAddressFindsNothingWithoutModules) {
    EXPECT_EQ(platform::TheDesktop().modules().penExtension(), 0);
    EXPECT_EQ(GetProcAddress(0, "RegisterPenApp"), 0u);
    EXPECT_EQ(GetProcAddress(1, "RegisterPenApp"), 0u);
    CallPenAppEntry(0, 1, TRUE);  // nothing to call, and no crash
}

TEST_F(PenExtension, RegistrationEntryIsFoundByNameAndCalledWithItsArguments) {
    EXPECT_EQ(platform::TheDesktop().modules().penExtension(), pen_);
    FARPROC entry = GetProcAddress(pen_, "RegisterPenApp");
    ASSERT_NE(entry, 0u);
    EXPECT_EQ(GetProcAddress(pen_, "UnknownEntry"), 0u);
    EXPECT_EQ(GetProcAddress(pen_, nullptr), 0u);

    CallPenAppEntry(entry, 1, TRUE);
    CallPenAppEntry(entry, 1, FALSE);
    EXPECT_EQ(calls_, (std::vector<std::pair<WORD, BOOL>>{{1, TRUE}, {1, FALSE}}));

    // A procedure instance is not an entry of the extension.
    FARPROC dialog = MakeProcInstance(TestDlgProc, 1);
    CallPenAppEntry(dialog, 1, TRUE);
    // Only the exact value GetProcAddress returned leads to the entry; a number close to it calls
    // nothing.
    CallPenAppEntry(entry + 2, 1, TRUE);
    EXPECT_EQ(calls_.size(), 2u);
}

TEST_F(PenExtension, ExtensionOutlivesAFreshInstanceAndKeepsItsHandle) {
    platform::Desktop& desktop = platform::TheDesktop();
    desktop.StartFreshInstance();
    EXPECT_TRUE(desktop.handles().live(pen_));
    EXPECT_NE(GetProcAddress(pen_, "RegisterPenApp"), 0u);
    // The extension's handle stays taken across the fresh instance, so the allocator must not give
    // it out again.
    for (int i = 0; i < 64; ++i) EXPECT_NE(desktop.handles().allocate(), pen_);

    desktop.modules().remove(pen_);
    // Removing the module also clears its role as the pen extension, and its entry can no longer
    // be looked up.
    EXPECT_EQ(desktop.modules().penExtension(), 0);
    EXPECT_EQ(GetProcAddress(pen_, "RegisterPenApp"), 0u);
}

}  // namespace

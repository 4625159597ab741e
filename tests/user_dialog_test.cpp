// Dialogs from templates, driven by typed keys and clicks through the
// headless host: tab order, Enter and Escape, accelerators, edit fields and
// password fields, nested modal loops, the hooks' filter codes, timers of
// the owner, and the system menu.
#include <gtest/gtest.h>

#include <map>

#include "platform/resource.h"
#include "tests/support/user_fixture.h"

using namespace user_testing;
using platform::KeyModifiers;

namespace {

constexpr UINT kFormId = 9001;
constexpr UINT kInnerId = 9002;
constexpr SHORT kName = 101;
constexpr SHORT kPassword = 103;
constexpr SHORT kMore = 3;

// The flags are positional: the first is Shift and the third is Alt, as the two constants show.
const KeyModifiers kAlt{false, false, true};
const KeyModifiers kShift{true, false, false};

// Item order is tab order: name, password, OK, Abbruch, Mehr, so three Tabs from the name field
// land on Abbruch. A label stands directly before its field because its accelerator passes the
// focus to the next item. Both fields are 80 by 12, which lets their pixels be compared one to
// one.
const DLGITEMRESOURCE kFormItems[] = {
    LTEXT("&Name:", 100, 4, 4, 40, 8, 0),           EDITTEXT(kName, 48, 4, 80, 12, ES_AUTOHSCROLL),
    LTEXT("&Kennwort:", 102, 4, 20, 40, 8, 0),      EDITTEXT(kPassword, 48, 20, 80, 12, ES_PASSWORD),
    DEFPUSHBUTTON("&OK", IDOK, 48, 66, 40, 14, 0),  PUSHBUTTON("&Abbruch", IDCANCEL, 94, 66, 40, 14, 0),
    PUSHBUTTON("&Mehr", kMore, 140, 66, 40, 14, 0),
};
const DIALOGRESOURCE kForm = {
    8,
    16,
    182,
    84,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    "Formular",
    8,
    "Arial",
    DIALOG_ITEMS(kFormItems),
};

// The sole button carries IDOK, so Enter in this dialog reports command 1.
const DLGITEMRESOURCE kInnerItems[] = {DEFPUSHBUTTON("&Zu", IDOK, 30, 20, 40, 14, 0)};
const DIALOGRESOURCE kInner = {
    30,
    30,
    100,
    40,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE,
    "Mehr",
    8,
    "Arial",
    DIALOG_ITEMS(kInnerItems),
};

// What the dialogs' procedures saw.
struct Record {
    // Holds just the ids FormProc acts on, in order of arrival; notifications from the edit fields
    // are left out.
    std::vector<WPARAM> commands;
    std::vector<WPARAM> systemCommands;
    // Copied from the fields at each accepted command, because the controls are gone once
    // DialogBox has returned.
    std::string name, password;
    SHORT innerResult = 0;
    // Unlike the other members this is an input: a test sets it before RunForm, and FormProc reads
    // it in WM_INITDIALOG.
    bool greyClose = false;
    bool ownerDisabledDuringInner = false;
} g;

BOOL InnerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND) {
        // Read before EndDialog, since ending a modal dialog enables its owner again.
        g.ownerDisabledDuringInner = !IsWindowEnabled(GetParent(dialog));
        // The offset keeps this result apart from the form's own: IDOK gives 10 + 1 = 11, while
        // the form ends with 1 or 2.
        EndDialog(dialog, static_cast<SHORT>(10 + wParam));
        return TRUE;
    }
    return FALSE;
}

BOOL FormProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        // Posted rather than sent, so the limit reaches the field through the message queue, after
        // this message has been answered. Of "geheim1" the field then keeps the five characters
        // "gehei".
        PostMessage(GetDlgItem(dialog, kPassword), EM_LIMITTEXT, 5, 0);
        if (g.greyClose) EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
        return TRUE;
    case WM_SYSCOMMAND:
        // Recording and then returning FALSE leaves the default handling in place. That handling
        // turns an enabled SC_CLOSE into an IDCANCEL command, which arrives below.
        g.systemCommands.push_back(wParam);
        return FALSE;
    case WM_COMMAND: {
        // Edit fields also report changes through WM_COMMAND, under their own ids 101 and 103;
        // those must neither be recorded nor end the dialog.
        if (wParam != IDOK && wParam != IDCANCEL && wParam != kMore) return FALSE;
        g.commands.push_back(wParam);
        char buffer[64];
        GetDlgItemText(dialog, kName, buffer, sizeof buffer);
        g.name = buffer;
        GetDlgItemText(dialog, kPassword, buffer, sizeof buffer);
        g.password = buffer;
        if (wParam == kMore) {
            FARPROC inner = MakeProcInstance(InnerProc, GetWindowWord(dialog, GWW_HINSTANCE));
            // Runs a second modal loop inside this handler. The call returns after the inner
            // dialog has ended, so the form's own command is still being handled all that time,
            // and the instance thunk must stay valid until then.
            g.innerResult = DialogBox(GetWindowWord(dialog, GWW_HINSTANCE), kInnerId, dialog, inner);
            FreeProcInstance(inner);
        } else {
            // OK ends with 1 and any other id that gets here, which is IDCANCEL, with 2. That
            // leaves 0 for a quit and -1 for a failed creation.
            EndDialog(dialog, wParam == IDOK ? 1 : 2);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Messages the hook was offered: the filter code and the dialog they were for.
std::vector<std::pair<SHORT, UINT>> g_offered;
// Filled by the dialogCreated observer, so the hook can tell which template a window came from.
std::map<HWND, UINT> g_templateOf;
// The hook that was installed before ours, as SetWindowsHook returned it; DefHookProc needs it to
// go on along the chain.
HHOOK g_next = 0;

LRESULT RecordingHook(SHORT code, WPARAM wParam, LPMSG msg) {
    // A key goes to the focused control, so the walk climbs from there to the first window without
    // WS_CHILD. The style test has to stop it at the dialog, because GetParent of a popup would go
    // on to its owner.
    HWND root = msg->hwnd;
    while (GetWindowLong(root, GWL_STYLE) & WS_CHILD) root = GetParent(root);
    // Looks with count first, since indexing alone would insert an entry for an unknown window;
    // such a window is recorded as 0.
    g_offered.emplace_back(code, g_templateOf.count(root) ? g_templateOf[root] : 0);
    // Hands back the chain's answer. A non-zero constant here would tell the modal loop that the
    // message was already dealt with, and the dialog would get no keys.
    return DefHookProc(code, wParam, msg, &g_next);
}

class DialogTest : public UserFixture {
protected:
    void SetUp() override {
        UserFixture::SetUp();
        Prepare();
    }

    // Puts globals, templates, observer and owner into a known state. It is separate from SetUp
    // because the scaling test starts new hosts within one test and needs the same state on each
    // of them.
    void Prepare() {
        g = Record{};
        g_offered.clear();
        g_templateOf.clear();
        dialogs_.clear();
        // Registered anew for each test, as one of them takes the form's template away.
        RegisterDialogResource(kFormId, &kForm);
        RegisterDialogResource(kInnerId, &kInner);
        // The handles must be caught at creation: DialogBox does not return until the dialog has
        // ended, so a test has no other moment to learn them.
        system().observers().dialogCreated = [this](HWND dialog, UINT id) {
            dialogs_[id] = dialog;
            g_templateOf[dialog] = id;
        };
        owner_ = Popup(0, 0, 640, 480);
    }

    // Whether the dialog made from template `id` is on the screen now.
    std::function<bool()> Shown(UINT id) {
        // The count test comes first so that asking about a dialog not yet created adds no empty
        // entry to the map.
        return [this, id] { return dialogs_.count(id) && IsWindowVisible(dialogs_[id]); };
    }
    // Every scripted key has been handled and the screen painted.
    std::function<bool()> Done() {
        return [this] { return host().scriptDone() && AllPainted(); };
    }

    // Blocks until the form ends, so a test has to queue its steps beforehand. Those steps run
    // inside this call, which is why they may capture the test's locals by reference.
    SHORT RunForm() {
        FARPROC proc = MakeProcInstance(FormProc, instance_);
        SHORT result = DialogBox(instance_, kFormId, owner_, proc);
        FreeProcInstance(proc);
        // Without this check a step whose condition was not met would silently skip the
        // expectations inside it.
        EXPECT_EQ(host().pendingSteps(), 0u) << "a step never ran";
        return result;
    }

    // The pixels of a control, from its dialog's surface.
    std::vector<platform::gdi::Pixel> PixelsOf(HWND dialog, SHORT id) {
        RECT d, c;
        GetWindowRect(dialog, &d);
        GetWindowRect(GetDlgItem(dialog, id), &c);
        std::vector<platform::gdi::Pixel> out;
        const auto& s = SurfaceOf(dialog);
        // Both rectangles are in screen coordinates while the surface starts at the dialog's
        // corner, hence the subtraction. Pixels are gathered row by row, so the vectors of two
        // controls of equal size compare position by position.
        for (int y = c.top - d.top; y < c.bottom - d.top; ++y)
            for (int x = c.left - d.left; x < c.right - d.left; ++x) out.push_back(s.at(x, y));
        return out;
    }

    std::map<UINT, HWND> dialogs_;
    HWND owner_ = 0;
};

TEST_F(DialogTest, EditKeysTypeMoveSelectAndDelete) {
    host().when(Shown(kFormId), [&] {
        host().typeText("hello");
        host().pressKey(VK_HOME);
        host().pressKey(VK_DELETE);  // ello
        host().pressKey(VK_END);
        host().pressKey(VK_BACK);  // ell
        host().pressKey(VK_LEFT);
        // The caret stood between the two l's of "ell"; this selects the first l, which X then
        // replaces.
        host().pressKey(VK_LEFT, kShift);
        host().typeText("X");  // eXl
        host().pressKey(VK_END);
        host().pressKey(VK_HOME, kShift);
        host().pressKey(VK_RIGHT);  // the selection goes, the caret at the end
        host().typeText("!");       // eXl!
        host().pressKey(VK_RETURN);
    });
    EXPECT_EQ(RunForm(), 1);
    EXPECT_EQ(g.name, "eXl!");
    EXPECT_EQ(g.commands, (std::vector<WPARAM>{IDOK}));
}

TEST_F(DialogTest, APasswordFieldShowsStarsAndTakesNoMoreThanItsLimit) {
    host().when(Shown(kFormId), [&] {
        // From the name field, which has the focus at the start, to the password field.
        host().pressKey(VK_TAB);
        host().typeText("geheim1");
        host().pressKey(VK_TAB);  // the focus leaves both fields
    });
    host().when(Done(), [&] {
        HWND form = dialogs_[kFormId];
        // The password field looks like a plain field holding stars.
        SetDlgItemText(form, kName, "*****");
        // Five stars match the five characters the limit let through. With the focus on OK,
        // neither caret nor selection can make the fields differ.
        EXPECT_EQ(PixelsOf(form, kName), PixelsOf(form, kPassword));
        // The counter-check: an emptied name field must look different, which shows that the
        // comparison really sees the text.
        SetDlgItemText(form, kName, "");
        EXPECT_NE(PixelsOf(form, kName), PixelsOf(form, kPassword));
        host().pressKey(VK_RETURN);
    });
    EXPECT_EQ(RunForm(), 1);
    EXPECT_EQ(g.password, "gehei");
}

struct NavigationCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table capture nothing and get the host as an
    // argument.
    void (*keys)(platform::HeadlessHost& host);
    SHORT result;
    const char* password;
};

const NavigationCase kNavigationCases[] = {
    {"Enter presses the default button", [](platform::HeadlessHost& h) { h.pressKey(VK_RETURN); }, 1, ""},
    {"Escape cancels", [](platform::HeadlessHost& h) { h.pressKey(VK_ESCAPE); }, 2, ""},
    {"Alt+A presses Abbruch", [](platform::HeadlessHost& h) { h.pressKey('A', kAlt); }, 2, ""},
    {"Enter presses the focused button",
     [](platform::HeadlessHost& h) {
         // Name, password, OK, Abbruch. The result 2 shows that Enter takes the focused button, as
         // the default button would give 1.
         for (int i = 0; i < 3; ++i) h.pressKey(VK_TAB);
         h.pressKey(VK_RETURN);
     },
     2, ""},
    {"a plain letter on a button is its accelerator",
     [](platform::HeadlessHost& h) {
         // Moves to OK first: in an edit field the plain letter would be typed as text instead of
         // choosing a button.
         h.pressKey(VK_TAB);
         h.pressKey(VK_TAB);
         h.pressKey('A');
     },
     2, ""},
    {"Space presses the focused button",
     [](platform::HeadlessHost& h) {
         for (int i = 0; i < 3; ++i) h.pressKey(VK_TAB);
         h.pressKey(VK_SPACE);
     },
     2, ""},
    {"Shift+Tab goes backwards and wraps",
     [](platform::HeadlessHost& h) {
         h.pressKey(VK_TAB, kShift);  // Mehr
         h.pressKey(VK_TAB, kShift);  // Abbruch
         h.pressKey(VK_RETURN);
     },
     2, ""},
    {"the accelerator of a static gives the focus to the field after it",
     [](platform::HeadlessHost& h) {
         // K belongs to the label "&Kennwort:", which cannot take the focus itself, so "ab" ends
         // up in the password field.
         h.pressKey('K', kAlt);
         h.typeText("ab");
         h.pressKey(VK_RETURN);
     },
     1, "ab"},
    {"the text of a field is selected when Tab enters it",
     [](platform::HeadlessHost& h) {
         h.pressKey(VK_TAB);
         h.typeText("abc");
         // Leaves the field and comes back by Tab, so "z" replaces the selected "abc"; without the
         // selection the old letters would still be there.
         h.pressKey(VK_TAB, kShift);
         h.pressKey(VK_TAB);
         h.typeText("z");
         h.pressKey(VK_RETURN);
     },
     1, "z"},
};

class NavigationTest : public DialogTest, public testing::WithParamInterface<NavigationCase> {};

TEST_P(NavigationTest, ByKeyboard) {
    const NavigationCase& c = GetParam();
    host().when(Shown(kFormId), [&] { c.keys(host()); });
    EXPECT_EQ(RunForm(), c.result);
    EXPECT_EQ(g.password, c.password);
}

INSTANTIATE_TEST_SUITE_P(Keys, NavigationTest, testing::ValuesIn(kNavigationCases), testing_support::ByName());

TEST_F(DialogTest, DraggingTheMouseSelectsAndTypingReplacesTheSelection) {
    host().when(Shown(kFormId), [&] {
        host().typeText("abcdef");
        RECT r;
        GetWindowRect(GetDlgItem(dialogs_[kFormId], kName), &r);
        const int y = (r.top + r.bottom) / 2;
        // Pressed two pixels inside the left edge and released two inside the right one, so the
        // drag covers all six letters and "z" is what remains.
        host().mouseButton(r.left + 2, y, 0, true);
        host().moveMouse(r.right - 2, y);
        host().mouseButton(r.right - 2, y, 0, false);
        host().typeText("z");
        host().pressKey(VK_RETURN);
    });
    EXPECT_EQ(RunForm(), 1);
    EXPECT_EQ(g.name, "z");
}

TEST_F(DialogTest, WhenTheHostGoesAwayTheDialogEndsWithZeroAndTheQuitReachesTheOuterLoop) {
    host().when(Shown(kFormId), [&] { host().requestQuit(); });
    EXPECT_EQ(RunForm(), 0);
    EXPECT_FALSE(IsWindow(owner_));
    MSG msg;
    // GetMessage returns FALSE for WM_QUIT. The dialog's loop has already met the quit, so it must
    // have passed it on for this outer call to find it.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(DialogTest, AClickOnAButtonPressesIt) {
    host().when(Shown(kFormId), [&] {
        RECT r;
        GetWindowRect(GetDlgItem(dialogs_[kFormId], IDCANCEL), &r);
        host().click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    });
    EXPECT_EQ(RunForm(), 2);
}

TEST_F(DialogTest, ADialogOpenedFromADialogNestsAndTheHookSeesBothLoops) {
    FARPROC hook = MakeProcInstance(RecordingHook, instance_);
    // The previous hook must be kept before any message is offered, as RecordingHook passes it on.
    g_next = SetWindowsHook(WH_MSGFILTER, hook);
    host().when(Shown(kFormId), [&] {
        EXPECT_FALSE(IsWindowEnabled(owner_));
        host().pressKey('M', kAlt);
    });
    host().when(Shown(kInnerId), [&] {
        EXPECT_FALSE(IsWindowEnabled(dialogs_[kFormId]));
        EXPECT_EQ(GetActiveWindow(), dialogs_[kInnerId]);
        host().pressKey(VK_RETURN);
    });
    // This condition also holds before the inner dialog exists, when the handle is still 0. The
    // test therefore counts on the steps running in the order they were queued.
    host().when([&] { return !IsWindow(dialogs_[kInnerId]); },
                [&] {
                    EXPECT_TRUE(IsWindowEnabled(dialogs_[kFormId]));
                    EXPECT_EQ(GetActiveWindow(), dialogs_[kFormId]);
                    host().pressKey(VK_ESCAPE);
                });
    EXPECT_EQ(RunForm(), 2);
    // 10 plus IDOK, from InnerProc.
    EXPECT_EQ(g.innerResult, 11);
    EXPECT_TRUE(g.ownerDisabledDuringInner);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(GetActiveWindow(), owner_);
    bool formSeen = false, innerSeen = false;
    for (auto [code, dialog] : g_offered) {
        EXPECT_EQ(code, MSGF_DIALOGBOX);
        formSeen |= dialog == kFormId;
        innerSeen |= dialog == kInnerId;
    }
    EXPECT_TRUE(formSeen);
    EXPECT_TRUE(innerSeen);

    // A message box's loop offers its messages with its own code.
    g_offered.clear();
    host().when(Done(), [&] { host().pressKey(VK_RETURN); });
    EXPECT_EQ(MessageBox(owner_, "Kein Hilfe-Programm.", "Titel", MB_OK | MB_ICONHAND), IDOK);
    ASSERT_FALSE(g_offered.empty());
    for (auto [code, dialog] : g_offered) EXPECT_EQ(code, MSGF_MESSAGEBOX);
    // Unhooked before the thunk is freed, so that no message can be offered to a freed procedure.
    UnhookWindowsHook(WH_MSGFILTER, hook);
    FreeProcInstance(hook);
}

TEST_F(DialogTest, TheOwnerKeepsItsTimerButGetsNoInputWhileTheDialogIsUp) {
    int ticks = 0;
    Windows().replies[WM_TIMER] = [&](HWND, WPARAM, LPARAM) -> LRESULT {
        ++ticks;
        return 0;
    };
    // With no callback given, the ticks arrive as WM_TIMER at the owner, where the reply above
    // counts them.
    SetTimer(owner_, 1, 50, 0);
    // Drops what the owner received while it was being set up, so the counts below cover the time
    // of the dialog.
    Windows().log.clear();
    host().when(Shown(kFormId), [&] {
        host().click(630, 470);  // on the owner, outside the dialog
        host().moveMouse(600, 400);
    });
    // Escape waits for five ticks, which proves that the modal loop also dispatches messages of
    // the disabled owner.
    host().when([&] { return ticks >= 5; }, [&] { host().pressKey(VK_ESCAPE); });
    EXPECT_EQ(RunForm(), 2);
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(Windows().count(owner_, WM_LBUTTONDOWN), 0u);
    EXPECT_EQ(Windows().count(owner_, WM_MOUSEMOVE), 0u);
    EXPECT_EQ(Windows().count(owner_, WM_KEYDOWN), 0u);
}

TEST_F(DialogTest, AltF4ClosesUnlessTheSystemMenusCloseIsGreyed) {
    // Set after SetUp, whose Prepare resets the record, and before the form is created.
    g.greyClose = true;
    host().when(Shown(kFormId), [&] { host().pressKey(VK_F4, kAlt); });
    host().when(Done(), [&] {
        // Still there; the Close item back as it was lets Alt+F4 close.
        EXPECT_TRUE(IsWindowVisible(dialogs_[kFormId]));
        // TRUE puts the standard system menu back, and with it an enabled Close item.
        GetSystemMenu(dialogs_[kFormId], TRUE);
        host().pressKey(VK_F4, kAlt);
    });
    EXPECT_EQ(RunForm(), 2);
    // Both key presses arrive as SC_CLOSE, but just the second becomes a command: a greyed item
    // stops the closing, not the message.
    EXPECT_EQ(g.systemCommands, (std::vector<WPARAM>{SC_CLOSE, SC_CLOSE}));
    EXPECT_EQ(g.commands, (std::vector<WPARAM>{IDCANCEL}));
}

TEST_F(DialogTest, AMissingTemplateOrProcedureFails) {
    FARPROC proc = MakeProcInstance(FormProc, instance_);
    EXPECT_EQ(DialogBox(instance_, 4242, owner_, proc), -1);
    // Tried while the template is still registered, so the failure can come from the null
    // procedure alone.
    EXPECT_EQ(DialogBox(instance_, kFormId, owner_, 0), -1);
    RegisterDialogResource(kFormId, nullptr);  // takes the template away
    EXPECT_EQ(DialogBox(instance_, kFormId, owner_, proc), -1);
    FreeProcInstance(proc);
    // A failed call must not leave the owner disabled, or the program behind it could no longer be
    // used.
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(DialogTest, DialogsGrowByTheHostsWholeFactor) {
    auto sizeAt = [&](int scale) {
        // Ends the host that is running, first the one from SetUp and then the one of the previous
        // scale. The last host is left to the fixture's own TearDown.
        TearDown();
        Start(1280, 960, scale);
        Prepare();
        RECT r{};
        host().when(Shown(kFormId), [&] {
            GetWindowRect(dialogs_[kFormId], &r);
            host().pressKey(VK_ESCAPE);
        });
        RunForm();
        return std::make_pair(r.right - r.left, r.bottom - r.top);
    };
    auto one = sizeAt(1);
    auto two = sizeAt(2);
    // The tolerance of 8 pixels allows for parts of the window that do not double exactly.
    EXPECT_NEAR(two.first, 2 * one.first, 8);
    EXPECT_NEAR(two.second, 2 * one.second, 8);
}

}  // namespace

// Loading the texts of the string table and reading and writing the saver's
// own settings in control.ini.
#include "settings/settings_store.h"

#include <string.h>

#include "platform/kernel.h"
#include "platform/profile.h"
#include "resources/resource_ids.h"

// Keeps the saver's string-table texts and its three settings in shared globals and moves the
// settings between them and an ini file. LoadSaverTexts has to run first, because the file name
// and the protection key that ReadSaverSettings and the writers hand to the profile calls are
// empty until then. Reading fills the globals; the two writers take their value as an argument and
// leave the globals alone.
char ProtectedKeyName[22];
char IniFileName[13];
char PasswordSectionName[22];
char PasswordKeyName[16];
char MismatchText[255];
char ChangePasswordCaption[30];
char WrongOldPasswordText[255];
char SaverSectionName[40];

WORD SpeedSetting;
SHORT UsedObjectsSetting;
SHORT ProtectedSetting;

HINSTANCE AppInstance;

static void InitSettingsData(void) {
    memset(ProtectedKeyName, 0, sizeof ProtectedKeyName);
    memset(IniFileName, 0, sizeof IniFileName);
    memset(PasswordSectionName, 0, sizeof PasswordSectionName);
    memset(PasswordKeyName, 0, sizeof PasswordKeyName);
    memset(MismatchText, 0, sizeof MismatchText);
    memset(ChangePasswordCaption, 0, sizeof ChangePasswordCaption);
    memset(WrongOldPasswordText, 0, sizeof WrongOldPasswordText);
    memset(SaverSectionName, 0, sizeof SaverSectionName);
    SpeedSetting = 0;
    UsedObjectsSetting = 0;
    ProtectedSetting = 0;
    AppInstance = 0;
}
INSTANCE_DATA(InitSettingsData);

void LoadSaverTexts(void) {
    // The size counts the terminating null, so a longer resource text is cut: ProtectedKeyName
    // holds at most 21 characters.
    LoadString(AppInstance, IDS_PROTECTED_KEY, ProtectedKeyName, sizeof ProtectedKeyName);
    LoadString(AppInstance, IDS_INI_FILE, IniFileName, sizeof IniFileName);
    LoadString(AppInstance, IDS_PASSWORD_SECTION, PasswordSectionName, sizeof PasswordSectionName);
    LoadString(AppInstance, IDS_PASSWORD_KEY, PasswordKeyName, sizeof PasswordKeyName);
    LoadString(AppInstance, IDS_MISMATCH, MismatchText, sizeof MismatchText);
    LoadString(AppInstance, IDS_CHANGE_PASSWORD_CAPTION, ChangePasswordCaption, sizeof ChangePasswordCaption);
    LoadString(AppInstance, IDS_WRONG_OLD_PASSWORD, WrongOldPasswordText, sizeof WrongOldPasswordText);
}

void ReadSaverSettings(void) {
    // A missing key gives the default: 50, 1000 figures, protection off. The limits of 5 and 1000
    // figures are applied by SaveConfiguration, not here.
    SpeedSetting = (WORD)GetPrivateProfileInt(SaverSectionName, "Speed", 50, IniFileName);
    UsedObjectsSetting = GetPrivateProfileInt(SaverSectionName, "usedObjects", 1000, IniFileName);
    ProtectedSetting = GetPrivateProfileInt(SaverSectionName, ProtectedKeyName, 0, IniFileName);
}

// Hands back the result of the profile call, so that SaveConfiguration can chain its writes and
// stop at the first that fails.
BOOL WriteIntSetting(LPCSTR section, LPCSTR key, SHORT value) {
    char text[40];
    wsprintf(text, "%d", value);
    return WritePrivateProfileString(section, key, text, IniFileName);
}

// An unsigned value (the interval) is written as the number it is; it
// reads back as the same 16 bits.
BOOL WriteWordSetting(LPCSTR section, LPCSTR key, WORD value) {
    char text[40];
    // The format has to be unsigned: 65535 is written as "65535", while the same bits as a SHORT
    // under %d would give "-1".
    wsprintf(text, "%u", value);
    return WritePrivateProfileString(section, key, text, IniFileName);
}

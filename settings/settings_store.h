// The saver's texts and settings in control.ini.
#pragma once

#include "platform/types.h"

// String table numbers
#define IDS_PROTECTED_KEY 1000
#define IDS_INI_FILE 1001
#define IDS_PASSWORD_SECTION 1002
#define IDS_PASSWORD_KEY 1003
#define IDS_MISMATCH 1004
#define IDS_CHANGE_PASSWORD_CAPTION 1005
#define IDS_WRONG_OLD_PASSWORD 1006
#define IDS_SAVER_SECTION 1007

#define COLLECTION_SECTION "Screen Saver.Velkaris"

extern char ProtectedKeyName[22];
extern char IniFileName[13];
extern char PasswordSectionName[22];
extern char PasswordKeyName[16];
extern char MismatchText[255];
extern char ChangePasswordCaption[30];
extern char WrongOldPasswordText[255];
extern char SaverSectionName[40];

extern WORD SpeedSetting;
extern SHORT UsedObjectsSetting;
extern SHORT ProtectedSetting;

extern HINSTANCE AppInstance;

void LoadSaverTexts(void);
void ReadSaverSettings(void);
void WriteIntSetting(LPCSTR section, LPCSTR key, SHORT value);

// The saver's texts and settings in control.ini.
#pragma once

#include "platform/types.h"

// Declares the shared texts and settings together with the calls that load them and write them
// back.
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

// Fills the file and key names, so it comes before ReadSaverSettings and before either writer.
void LoadSaverTexts(void);
void ReadSaverSettings(void);
BOOL WriteIntSetting(LPCSTR section, LPCSTR key, SHORT value);
BOOL WriteWordSetting(LPCSTR section, LPCSTR key, WORD value);

// The numbers of the module's resources: its icon, its dialogs, the controls
// the dialogs' procedures ask for, and the string table.
#pragma once

// Icon
#define IDI_SAVER_ICON 100

// Dialogs
#define IDD_ABOUT 150
#define IDD_CHANGEPASSWORD 2000
#define IDD_GETPASSWORD 2001
#define IDD_INVALIDPASSWORD 2002
#define IDD_CONFIGURE 2003

// A control no procedure asks for
#define IDC_STATIC (-1)

// Dialogs 2001 and 2002: the password prompt and the wrong-password box
#define IDC_PASSWORD_LABEL 103
#define IDC_PASSWORD_EDIT 107
#define IDC_PASSWORD_ICON 108

// Dialog 2003: the configuration dialog
#define IDC_SPEED_EDIT 101
#define IDC_PROTECT_CHECK 102
#define IDC_SET_PASSWORD 103
#define IDC_INFO 105
#define IDC_OBJECTS_EDIT 106

// Dialog 2000: the change-password dialog
#define IDC_OLD_PASSWORD_LABEL 100
#define IDC_NEW_PASSWORD_LABEL 101
#define IDC_CONFIRM_PASSWORD_LABEL 102
#define IDC_OLD_PASSWORD 104
#define IDC_NEW_PASSWORD 105
#define IDC_CONFIRM_PASSWORD 106

// String table
#define IDS_PROTECTED_KEY 1000
#define IDS_INI_FILE 1001
#define IDS_PASSWORD_SECTION 1002
#define IDS_PASSWORD_KEY 1003
#define IDS_MISMATCH 1004
#define IDS_CHANGE_PASSWORD_CAPTION 1005
#define IDS_WRONG_OLD_PASSWORD 1006
#define IDS_SAVER_SECTION 1007

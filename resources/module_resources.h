// The module's resources: installed into the platform once at start, before
// WinMain runs.
#pragma once

// Installs every resource of the module.
void InstallModuleResources();

// The string table 1000 to 1007.
void InstallStringTable();

// Dialogs 2001, 2002 and 2000: the password prompt, the wrong-password box
// and the change-password dialog.
void InstallPasswordDialogs();

// Dialogs 2003 and 150: the configuration dialog and the information box.
void InstallConfigurationDialogs();

// Icon 100, the saver's own.
void InstallSaverIcon();

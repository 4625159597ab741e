// The module's resources: installed into the platform once at start, before
// WinMain runs.
#pragma once

// Installs every resource of the module.
void InstallModuleResources();

// The string table 1000 to 1007.
void InstallStringTable();

// Dialogs 2001 and 2002: the password prompt and the wrong-password box.
void InstallPasswordDialogs();

// Icon 100, the saver's own.
void InstallSaverIcon();

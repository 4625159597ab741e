// The private-profile functions: settings kept in INI files in the
// platform's own folder (see platform/profile/profile_store.h).
#pragma once

#include "platform/types.h"

// The value of the key as a 16-bit integer: leading blanks skipped, an
// optional sign, decimal digits up to the first other character ("65535"
// reads as -1, text that is not a number as 0). The default when the file,
// the section or the key is absent, or the value is empty.
SHORT GetPrivateProfileInt(LPCSTR section, LPCSTR key, SHORT defaultValue, LPCSTR fileName);

// Copies the value of the key (or the default when it is absent) into the
// buffer, at most size - 1 bytes and a NUL; returns the bytes copied. The
// value is read without surrounding blanks and one pair of enclosing quotes.
// A null key lists the section's key names, a null section the section
// names, as NUL-separated names closed by a second NUL.
SHORT GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, SHORT size,
                              LPCSTR fileName);

// Sets the key to the value, adding the key, the section or the file as
// needed and keeping the rest of the file as it was. A null value removes
// the key, a null key the whole section. FALSE when the change could not
// be made; the file is then unchanged.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

#pragma once
// Environment, official variables and path composition.
// KOVGetEnv returns the process environment value (stable until the variable changes) or null.
// An official variable is read from the environment variable of the same name; a list of
// directories in it is separated by KOVPathListSeparator().
#include "KOVPlatformExport.h"
#include <string>
#include <unistd.h> // R_OK, W_OK

KOVPLATFORM_EXPORT const char* KOVGetEnv(const char* iName);
KOVPLATFORM_EXPORT const char* KOVGetOfficialVariable(const char* iName);

// Sets (iValue non-null) or removes (iValue null) a variable; for hosts and tests.
KOVPLATFORM_EXPORT void KOVSetEnv(const char* iName, const char* iValue);

// The host's directory separator and directory-list separator.
KOVPLATFORM_EXPORT char KOVPathSeparator();
KOVPLATFORM_EXPORT char KOVPathListSeparator();

// iDirectory + separator + iComponent (no separator doubled when iDirectory already ends with one).
KOVPLATFORM_EXPORT std::string KOVJoinPath(const std::string& iDirectory,
                                           const std::string& iComponent);

// File access test: returns 0 when iPath can be opened with iMode (R_OK, W_OK), else KOVLibError.
enum { KOVLibError = -1 };
KOVPLATFORM_EXPORT int KOVFileAccess(const char* iPath, int iMode);
// Creates a directory and the missing directories above it; 0 when it exists afterwards (an
// existing directory included), else KOVLibError.
KOVPLATFORM_EXPORT int KOVCreateDirectory(const char* iPath);
// 1 when iPath names an existing directory, else 0.
KOVPLATFORM_EXPORT int KOVIsDirectory(const char* iPath);

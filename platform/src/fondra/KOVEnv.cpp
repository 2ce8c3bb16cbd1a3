/*
 * Wraps environment variables, path building and a few file system queries in calls that accept
 * null arguments. Failures of the file calls are folded into KOVLibError, without the system's
 * reason.
 */
#include "KOVEnv.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

const char* KOVGetEnv(const char* iName) {
  return iName ? std::getenv(iName) : nullptr;
}

const char* KOVGetOfficialVariable(const char* iName) {
  return KOVGetEnv(iName);
}

// A null value removes the variable, whereas an empty one leaves it set to empty text.
void KOVSetEnv(const char* iName, const char* iValue) {
  if (!iName)
    return;
  if (iValue)
    setenv(iName, iValue, 1);
  else
    unsetenv(iName);
}

char KOVPathSeparator() {
  return '/';
}
char KOVPathListSeparator() {
  return ':';
}

// "/a" and "/a/" joined with "b" both give "/a/b"; an empty directory gives "/b", a path from the
// root.
std::string KOVJoinPath(const std::string& iDirectory, const std::string& iComponent) {
  if (iDirectory.empty())
    return std::string(1, KOVPathSeparator()) + iComponent;
  if (iDirectory.back() == KOVPathSeparator())
    return iDirectory + iComponent;
  return iDirectory + KOVPathSeparator() + iComponent;
}

int KOVFileAccess(const char* iPath, int iMode) {
  if (!iPath)
    return KOVLibError;
  return access(iPath, iMode) == 0 ? 0 : KOVLibError;
}

int KOVIsDirectory(const char* iPath) {
  struct stat status;
  return (iPath && stat(iPath, &status) == 0 && S_ISDIR(status.st_mode)) ? 1 : 0;
}

int KOVCreateDirectory(const char* iPath) {
  if (!iPath || !*iPath)
    return KOVLibError;
  // Each missing directory of the path is made in turn, from the first.
  const std::string path(iPath);
  // The search starts at index 1 so that a leading separator is not taken for an empty parent:
  // "/a/b/c" makes "/a", then "/a/b", and leaves the full path to the last step.
  for (size_t end = path.find(KOVPathSeparator(), 1); end != std::string::npos;
       end = path.find(KOVPathSeparator(), end + 1)) {
    const std::string parent = path.substr(0, end);
    // An existing parent is accepted whatever its kind; if it is a plain file, the next mkdir
    // below it fails.
    if (mkdir(parent.c_str(), 0777) != 0 && errno != EEXIST)
      return KOVLibError;
  }
  if (mkdir(iPath, 0777) == 0 || (errno == EEXIST && KOVIsDirectory(iPath)))
    return 0;
  return KOVLibError;
}

#include "KOVEnv.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

const char* KOVGetEnv(const char* iName) {
  return iName ? std::getenv(iName) : nullptr;
}

const char* KOVGetOfficialVariable(const char* iName) {
  return KOVGetEnv(iName);
}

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

int KOVCreateDirectory(const char* iPath) {
  if (!iPath)
    return KOVLibError;
  return (mkdir(iPath, 0777) == 0) ? 0 : KOVLibError;
}

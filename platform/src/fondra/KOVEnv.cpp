#include "KOVEnv.h"

#include <cstdlib>
#include <cstring>
#include <string>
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

int KOVIsDirectory(const char* iPath) {
  struct stat status;
  return (iPath && stat(iPath, &status) == 0 && S_ISDIR(status.st_mode)) ? 1 : 0;
}

int KOVCreateDirectory(const char* iPath) {
  if (!iPath || !*iPath)
    return KOVLibError;
  if (KOVIsDirectory(iPath))
    return 0;
  // Each missing component in turn, from the first: mkdir fails with EEXIST on a component that
  // exists, and the final test tells a directory from anything else.
  std::string path(iPath);
  for (size_t end = path.find('/', 1); end != std::string::npos; end = path.find('/', end + 1))
    mkdir(path.substr(0, end).c_str(), 0777);
  mkdir(iPath, 0777);
  return KOVIsDirectory(iPath) ? 0 : KOVLibError;
}

int KOVIsPlainFileName(const char* iName) {
  if (!iName || !*iName)
    return 0;
  return std::strpbrk(iName, "/\\:") == nullptr && std::strstr(iName, "..") == nullptr;
}

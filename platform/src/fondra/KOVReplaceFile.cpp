// Files replaced whole: a temporary beside the target, renamed over it.
#include "KOVReplaceFile.h"

#include "KOVEnv.h"
#include "KOVRawFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Negative turns a limit off. These counters are separate from the ones of the same kind in
// KOVRawFile.cpp.
long long gWritableBytes = -1;
long gOpensLeft = -1;
unsigned long gTemporaryCounter = 0;

// The temporary of "dir/name" is "dir/.name.<pid>.<n>.tmp": hidden, in the same directory (so
// the rename stays within one file system), and distinct per process and per file.
std::string TemporaryPath(const std::string& iPath) {
  // The slash stays with the directory: "a/b.txt" splits into "a/" and "b.txt", and process 42
  // gets "a/.b.txt.42.1.tmp" on its first call. Without a slash the directory is empty and the
  // name stays relative.
  const size_t slash = iPath.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : iPath.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? iPath : iPath.substr(slash + 1);
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%ld.%lu.tmp", (long)getpid(), ++gTemporaryCounter);
  return directory + "." + name + suffix;
}
} // namespace

void KOVReplaceFileFailWritesAfter(long long iBytes) {
  gWritableBytes = iBytes;
}
void KOVReplaceFileFailOpensAfter(long iCount) {
  gOpensLeft = iCount;
}

KOVReplaceFile::~KOVReplaceFile() {
  Abandon();
}

// An object that is already open is refused, so Commit or Abandon must come before the next Open.
// The countdown drops even if creating the file then fails.
int KOVReplaceFile::Open(const char* iPath) {
  if (!iPath || !*iPath || IsOpen())
    return KOVLibError;
  if (gOpensLeft == 0)
    return KOVLibError;
  if (gOpensLeft > 0)
    --gOpensLeft;
  _Path = iPath;
  for (int attempt = 0; attempt < 100; ++attempt) {
    _TemporaryPath = TemporaryPath(_Path);
    // O_EXCL refuses an existing file, so a leftover temporary is never overwritten; the loop
    // moves on to the next counter value.
    _Descriptor = ::open(_TemporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (_Descriptor >= 0 || errno != EEXIST)
      break;
  }
  if (_Descriptor < 0) {
    // Without this, Abandon would unlink a path that this object did not create.
    _TemporaryPath.clear();
    return KOVLibError;
  }
  return 0;
}

int KOVReplaceFile::Write(const void* iData, size_t iLength) {
  if (!IsOpen() || (iLength && !iData))
    return KOVLibError;
  if (gWritableBytes >= 0) {
    // An oversized write stores nothing and uses up the rest of the limit.
    if ((long long)iLength > gWritableBytes) {
      gWritableBytes = 0;
      return KOVLibError;
    }
    gWritableBytes -= (long long)iLength;
  }
  return KOVRawWrite(_Descriptor, iData, (long long)iLength) == (long long)iLength ? 0
                                                                                   : KOVLibError;
}

// Commit does not sync by itself, so a caller that needs the data on disk before the rename calls
// this first.
int KOVReplaceFile::Flush() {
  if (!IsOpen())
    return KOVLibError;
  return ::fsync(_Descriptor) == 0 ? 0 : KOVLibError;
}

int KOVReplaceFile::Commit() {
  if (!IsOpen())
    return KOVLibError;
  const int closed = ::close(_Descriptor);
  _Descriptor = -1;
  if (closed != 0 || std::rename(_TemporaryPath.c_str(), _Path.c_str()) != 0) {
    ::unlink(_TemporaryPath.c_str());
    _TemporaryPath.clear();
    return KOVLibError;
  }
  _TemporaryPath.clear();
  return 0;
}

// Does nothing after Commit, which clears both the descriptor and the path.
void KOVReplaceFile::Abandon() {
  if (IsOpen()) {
    ::close(_Descriptor);
    _Descriptor = -1;
  }
  if (!_TemporaryPath.empty()) {
    ::unlink(_TemporaryPath.c_str());
    _TemporaryPath.clear();
  }
}

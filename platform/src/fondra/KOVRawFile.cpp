/*
 * Wraps the system's file calls so that callers see whole transfers, and builds two things on
 * them: reading a file into a string under a size limit, and replacing a file through a temporary.
 * A KOVReplacingFile goes through Begin, Write and Commit; until Commit renames the temporary, the
 * target keeps its old content. Abandon, which the destructor also calls, drops a temporary that
 * was not committed. Two process-wide countdowns let a caller make Begin or Write fail on purpose.
 */
#include "KOVRawFile.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Loops because one read may deliver less than asked. A result below iLength means end of file; an
// error returns -1 even if some bytes were already stored.
long long KOVRawRead(int iFileDescriptor, void* oData, long long iLength) {
  char* data = static_cast<char*>(oData);
  long long done = 0;
  while (done < iLength) {
    const ssize_t n = ::read(iFileDescriptor, data + done, (size_t)(iLength - done));
    if (n < 0) {
      // A signal arrived before any byte was transferred, so the same call is repeated.
      if (errno == EINTR)
        continue;
      return -1;
    }
    if (n == 0)
      break;
    done += n;
  }
  return done;
}

long long KOVRawWrite(int iFileDescriptor, const void* iData, long long iLength) {
  const char* data = static_cast<const char*>(iData);
  long long done = 0;
  while (done < iLength) {
    const ssize_t n = ::write(iFileDescriptor, data + done, (size_t)(iLength - done));
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return -1;
    }
    // Treated as a failure, since retrying a write that makes no progress could loop forever.
    if (n == 0)
      return -1;
    done += n;
  }
  return done;
}

int KOVRawOpenRead(const char* iPath) {
  if (!iPath)
    return -1;
  int descriptor;
  do
    descriptor = ::open(iPath, O_RDONLY | O_CLOEXEC);
  while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

int KOVRawClose(int iFileDescriptor) {
  return ::close(iFileDescriptor) == 0 ? 0 : -1;
}

// Returns 0 on success, -1 when the path cannot be opened or is not a regular file, and -2 when
// the file is too large, grew or could not be read. The string is empty after any failure.
int KOVReadWholeFile(const char* iPath, std::string& oContent, unsigned long long iMaxBytes) {
  oContent.clear();
  const int descriptor = KOVRawOpenRead(iPath);
  if (descriptor < 0)
    return -1;
  struct stat status;
  int result = -1;
  // Checks the open descriptor rather than the path, so the file tested is the one that gets read.
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    result = -1;
  } else if ((unsigned long long)status.st_size > iMaxBytes) {
    result = -2;
  } else {
    result = -2;
    // The size is a hint: the file may change while it is read, so read to its end, bounded.
    oContent.resize((size_t)status.st_size);
    const long long got = KOVRawRead(descriptor, &oContent[0], (long long)oContent.size());
    if (got == (long long)oContent.size()) {
      char probe;
      // A file of 100 bytes must give 100 and then 0 here; a further byte means it grew. This also
      // refuses a file that reports size 0 yet has content.
      const long long more = KOVRawRead(descriptor, &probe, 1);
      result = more == 0 ? 0 : -2; // grew while read: refuse rather than cut
    } else if (got >= 0) {
      oContent.resize((size_t)got); // shrank while read: what is there is the file
      result = 0;
    }
  }
  ::close(descriptor);
  if (result != 0)
    oContent.clear();
  return result;
}

namespace {
// Negative means no limit. Both counters are shared by every KOVReplacingFile in the process.
long long gWritableBytes = -1;
long gBeginsLeft = -1;
} // namespace

void KOVReplacingFileFailWritesAfter(long long iBytes) {
  gWritableBytes = iBytes;
}
void KOVReplacingFileFailBeginsAfter(long iCount) {
  gBeginsLeft = iCount;
}

KOVReplacingFile::KOVReplacingFile(const char* iPath, unsigned int iMode)
    : _Path(iPath ? iPath : ""), _Mode(iMode & 0777) {}

KOVReplacingFile::~KOVReplacingFile() {
  Abandon();
}

// Drops any unfinished temporary first, so the object can be reused. The returned descriptor stays
// owned by the object, which closes it in Commit or Abandon.
int KOVReplacingFile::Begin() {
  Abandon();
  if (_Path.empty() || gBeginsLeft == 0)
    return -1;
  if (gBeginsLeft > 0)
    --gBeginsLeft;
  // A fresh name beside the target, created exclusively with the file's own mode, which the
  // system lessens by the umask as it creates the file (nothing to change, nor to race with,
  // afterwards).
  static unsigned long counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp%lx%lx%lx", (unsigned long)::getpid(), ++counter,
                  (unsigned long)now.tv_nsec);
    const std::string name = _Path + suffix;
    const int descriptor =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, (mode_t)_Mode);
    if (descriptor >= 0) {
      _TemporaryPath = name;
      _Descriptor = descriptor;
      return descriptor;
    }
    // Only a name clash is worth another try, as the counter changes the name each time.
    if (errno != EEXIST)
      break;
  }
  return -1;
}

int KOVReplacingFile::Write(const void* iData, unsigned long long iLength) {
  if (_Descriptor < 0 || (iLength && !iData))
    return -1;
  if (gWritableBytes >= 0) {
    // With 10 bytes left, a write of 6 leaves 4; a following write of 5 stores nothing and sets
    // the limit to 0, so later non-empty writes fail too.
    if ((long long)iLength > gWritableBytes) {
      gWritableBytes = 0;
      return -1;
    }
    gWritableBytes -= (long long)iLength;
  }
  return KOVRawWrite(_Descriptor, iData, (long long)iLength) == (long long)iLength ? 0 : -1;
}

int KOVReplacingFile::Flush() {
  return (_Descriptor >= 0 && ::fsync(_Descriptor) == 0) ? 0 : -1;
}

int KOVReplacingFile::Commit() {
  if (_Descriptor < 0)
    return -1;
  const int descriptor = _Descriptor;
  // Cleared before the close, so that a later Abandon cannot close a descriptor number that may
  // have been reused.
  _Descriptor = -1;
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  const bool synced = ::fsync(descriptor) == 0;
  const bool closed = ::close(descriptor) == 0;
  if (!synced || !closed || std::rename(_TemporaryPath.c_str(), _Path.c_str()) != 0) {
    ::unlink(_TemporaryPath.c_str());
    _TemporaryPath.clear();
    return -1;
  }
  _TemporaryPath.clear();
  return 0;
}

void KOVReplacingFile::Abandon() {
  if (_Descriptor >= 0) {
    ::close(_Descriptor);
    _Descriptor = -1;
  }
  if (!_TemporaryPath.empty()) {
    ::unlink(_TemporaryPath.c_str());
    _TemporaryPath.clear();
  }
}

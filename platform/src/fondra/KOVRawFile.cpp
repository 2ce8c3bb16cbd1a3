#include "KOVRawFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

long long KOVRawRead(int iFileDescriptor, void* oData, long long iLength) {
  char* data = static_cast<char*>(oData);
  long long done = 0;
  while (done < iLength) {
    const ssize_t n = ::read(iFileDescriptor, data + done, (size_t)(iLength - done));
    if (n < 0) {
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

int KOVReadWholeFile(const char* iPath, std::string& oContent, unsigned long long iMaxBytes) {
  oContent.clear();
  const int descriptor = KOVRawOpenRead(iPath);
  if (descriptor < 0)
    return -1;
  struct stat status;
  int result = -1;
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

KOVReplacingFile::KOVReplacingFile(const char* iPath) : _Path(iPath ? iPath : "") {}

KOVReplacingFile::~KOVReplacingFile() {
  Abandon();
}

int KOVReplacingFile::Begin() {
  Abandon();
  if (_Path.empty())
    return -1;
  std::vector<char> name(_Path.begin(), _Path.end());
  static const char kSuffix[] = ".tmpXXXXXX";
  name.insert(name.end(), kSuffix, kSuffix + sizeof kSuffix); // with its terminator
  const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0)
    return -1;
  _TemporaryPath = name.data();
  _Descriptor = descriptor;
  return descriptor;
}

int KOVReplacingFile::Commit() {
  if (_Descriptor < 0)
    return -1;
  const int descriptor = _Descriptor;
  _Descriptor = -1;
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

#include "KOVRawFile.h"

#include <cerrno>
#include <unistd.h>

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

/*
 * Reads and writes a file through one POSIX descriptor, which is negative while the stream is
 * closed. Read and Write repeat the system call until the whole request is met, the end is reached
 * or an error occurs, and they go on after an interrupting signal. The destructor closes what is
 * still open.
 */
#include "KOVFileStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

KOVFileStream::~KOVFileStream() {
  Close();
}

HRESULT KOVFileStream::Open(const char* iPath, Mode iMode) {
  // An open stream is refused rather than reopened, since overwriting the descriptor would leak
  // it.
  if (!iPath || _Descriptor >= 0)
    return E_FAIL;
  int flags = O_RDONLY;
  if (iMode == WriteTruncate)
    flags = O_WRONLY | O_CREAT | O_TRUNC;
  else if (iMode == ReadWrite)
    flags = O_RDWR | O_CREAT;
  do
    _Descriptor = ::open(iPath, flags | O_CLOEXEC, 0644);
  while (_Descriptor < 0 && errno == EINTR);
  return _Descriptor >= 0 ? S_OK : E_FAIL;
}

HRESULT KOVFileStream::Close() {
  if (_Descriptor < 0)
    return S_OK;
  int result = ::close(_Descriptor);
  // The descriptor is forgotten even when close reports an error, so that it is not closed a
  // second time after the system may have reused its number.
  _Descriptor = -1;
  return result == 0 ? S_OK : E_FAIL;
}

HRESULT KOVFileStream::Read(char* oBuffer, unsigned long iSize, unsigned long* oRead) {
  unsigned long done = 0;
  while (_Descriptor >= 0 && done < iSize) {
    ssize_t n = ::read(_Descriptor, oBuffer + done, iSize - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += static_cast<unsigned long>(n);
  }
  if (oRead)
    *oRead = done;
  // A short read is a failure, but the bytes count: asking for 10 with 4 left gives E_FAIL and 4
  // in oRead.
  return done == iSize ? S_OK : E_FAIL;
}

HRESULT KOVFileStream::Write(const char* iBuffer, unsigned long iSize, unsigned long* oWritten) {
  unsigned long done = 0;
  while (_Descriptor >= 0 && done < iSize) {
    ssize_t n = ::write(_Descriptor, iBuffer + done, iSize - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += static_cast<unsigned long>(n);
  }
  if (oWritten)
    *oWritten = done;
  return done == iSize ? S_OK : E_FAIL;
}

HRESULT KOVFileStream::SetType(unsigned long, unsigned long) {
  return S_OK;
}

HRESULT KOVFileStream::GetRemaining(unsigned long long* oRemaining) {
  struct stat info;
  // Pipes and devices have no meaningful size, so they answer E_NOTIMPL.
  if (!oRemaining || _Descriptor < 0 || ::fstat(_Descriptor, &info) != 0 || !S_ISREG(info.st_mode))
    return E_NOTIMPL;
  off_t position = ::lseek(_Descriptor, 0, SEEK_CUR);
  if (position < 0)
    return E_NOTIMPL;
  *oRemaining =
      info.st_size > position ? static_cast<unsigned long long>(info.st_size - position) : 0;
  return S_OK;
}

HRESULT KOVFileStream::Seek(unsigned long long iPosition) {
  if (_Descriptor < 0)
    return E_FAIL;
  return ::lseek(_Descriptor, static_cast<off_t>(iPosition), SEEK_SET) >= 0 ? S_OK : E_FAIL;
}

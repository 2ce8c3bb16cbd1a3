#pragma once
// A byte stream over a file, by descriptor, unbuffered: each Read and Write is carried out in as
// many system calls as it takes to move all the bytes (interrupted calls are resumed), and a
// short count means the end of the file or a write error.
#include "KOVStream.h"

class KOVPLATFORM_EXPORT KOVFileStream : public KOVStream {
public:
  enum Mode { ReadOnly = 0, WriteTruncate = 1, ReadWrite = 2 };

  KOVFileStream() = default;
  ~KOVFileStream() override;
  KOVFileStream(const KOVFileStream&) = delete;
  KOVFileStream& operator=(const KOVFileStream&) = delete;

  // Opens iPath (WriteTruncate creates or empties the file, with mode 0644 before the umask).
  // E_FAIL when the file cannot be opened or a file is already open.
  HRESULT Open(const char* iPath, Mode iMode);
  HRESULT Close();
  bool IsOpen() const { return _Descriptor >= 0; }

  HRESULT Read(char* oBuffer, unsigned long iSize, unsigned long* oRead) override;
  HRESULT Write(const char* iBuffer, unsigned long iSize, unsigned long* oWritten) override;
  // Accepted and ignored.
  HRESULT SetType(unsigned long iType, unsigned long iOption) override;
  // The bytes between the position and the end of a regular file.
  HRESULT GetRemaining(unsigned long long* oRemaining) override;
  // Moves the position to iPosition bytes from the start.
  HRESULT Seek(unsigned long long iPosition);

private:
  int _Descriptor = -1;
};

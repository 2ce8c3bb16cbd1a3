#pragma once
// Files by runtime descriptor and whole-file transfers. Each transfer call moves the whole byte
// count unless the file ends or the system reports an error: interrupted and partial transfers
// are resumed. A descriptor is opened, positioned and closed by the caller.
#include "KOVPlatformExport.h"

#include <string>

// The number of bytes read (less than iLength only at the end of the file), or -1 on error.
KOVPLATFORM_EXPORT long long KOVRawRead(int iFileDescriptor, void* oData, long long iLength);
// The number of bytes written (iLength on success), or -1 on error.
KOVPLATFORM_EXPORT long long KOVRawWrite(int iFileDescriptor, const void* iData, long long iLength);

// Opens iPath for reading in binary mode; a descriptor, or -1.
KOVPLATFORM_EXPORT int KOVRawOpenRead(const char* iPath);
// Closes a descriptor; 0, or -1 when the system reports an error (a write that did not reach
// the file, for instance).
KOVPLATFORM_EXPORT int KOVRawClose(int iFileDescriptor);

// Reads the whole file iPath into oContent (replaced). At most iMaxBytes are accepted: a larger
// file fails, so that a reader never takes more memory than its caller allows. Returns 0; -1 when
// the file cannot be opened or is not a regular file; -2 when it is too large or a read fails.
KOVPLATFORM_EXPORT int KOVReadWholeFile(const char* iPath, std::string& oContent,
                                        unsigned long long iMaxBytes);

// Writing a file so that a failure leaves the old one whole: Begin creates a new file under a
// fresh temporary name in the directory of iPath and gives its descriptor (or -1); Write appends
// to it; Flush pushes what was written to the disk, so that a full disk shows there at the
// latest; Commit closes it and renames it to iPath (0, or -1 with the temporary file removed);
// Abandon closes and removes it. The file gets the permissions iMode less the process's umask
// (0600 by default: only its owner reads it).
//
// Tests make the file system fail on demand, without globals of their own:
// KOVReplacingFileFailWritesAfter (a full disk after so many more bytes given to Write) and
// KOVReplacingFileFailBeginsAfter (a directory that refuses new files after so many more Begins).
class KOVPLATFORM_EXPORT KOVReplacingFile {
public:
  explicit KOVReplacingFile(const char* iPath, unsigned int iMode = 0600);
  ~KOVReplacingFile(); // abandons a file not committed
  KOVReplacingFile(const KOVReplacingFile&) = delete;
  KOVReplacingFile& operator=(const KOVReplacingFile&) = delete;

  int Begin();
  // Writes all iLength bytes; 0, or -1 (then only Abandon is left).
  int Write(const void* iData, unsigned long long iLength);
  // 0, or -1 when the system cannot keep what was written.
  int Flush();
  int Commit();
  void Abandon();

private:
  std::string _Path;
  std::string _TemporaryPath;
  unsigned int _Mode;
  int _Descriptor = -1;
};

// Tests: every Write fails once iBytes more bytes were written, as on a full disk (-1: never).
KOVPLATFORM_EXPORT void KOVReplacingFileFailWritesAfter(long long iBytes);
// Tests: every Begin fails after iCount more successful ones (-1: never).
KOVPLATFORM_EXPORT void KOVReplacingFileFailBeginsAfter(long iCount);

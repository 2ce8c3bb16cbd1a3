#pragma once
// A file replaced whole. Its new content is written under a temporary name in the target's own
// directory and renamed over the target by Commit, so that the target holds either its old
// content or the new one, never a part of it. A file not committed is removed by Abandon or by
// the destructor.
//
// Contract:
// - Open creates the temporary file (with the permissions a new file of the process gets);
//   it fails when the directory is missing or cannot be written.
// - Write moves all the bytes or fails; after a failure only Abandon is left.
// - Flush pushes what was written to the disk, so that a full disk shows there at the latest.
// - Commit closes and renames; when it fails the temporary is removed and the target is left
//   as it was.
// - Every call answers 0 on success, KOVLibError (KOVEnv.h) on failure.
// - Tests can make the file system fail on demand, without globals of their own:
//   KOVReplaceFileFailWritesAfter (a full disk after so many more bytes) and
//   KOVReplaceFileFailOpensAfter (a directory that refuses new files after so many more opens).
#include "KOVPlatformExport.h"

#include <cstddef>
#include <string>

class KOVPLATFORM_EXPORT KOVReplaceFile {
public:
  KOVReplaceFile() = default;
  ~KOVReplaceFile();
  KOVReplaceFile(const KOVReplaceFile&) = delete;
  KOVReplaceFile& operator=(const KOVReplaceFile&) = delete;

  int Open(const char* iPath);
  int Write(const void* iData, size_t iLength);
  int Flush();
  int Commit();
  void Abandon();

  int IsOpen() const { return _Descriptor >= 0; }
  const std::string& GetPath() const { return _Path; }
  const std::string& GetTemporaryPath() const { return _TemporaryPath; }

private:
  int _Descriptor = -1;
  std::string _Path;
  std::string _TemporaryPath;
};

// Tests: every write fails once iBytes more bytes were written, as on a full disk (-1: never).
KOVPLATFORM_EXPORT void KOVReplaceFileFailWritesAfter(long long iBytes);
// Tests: every Open fails after iCount more successful ones (-1: never).
KOVPLATFORM_EXPORT void KOVReplaceFileFailOpensAfter(long iCount);

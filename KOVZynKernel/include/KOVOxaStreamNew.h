#pragma once
// The typed stream over a byte stream of the platform. Each value and each array read is one
// Read of the byte stream, and each write one Write, except during a writing step of a stream
// agent, which gathers the step's writes in a buffer of its own and hands them to the byte
// stream whenever it fills and at the end of the step (the bytes are the same), and during a
// reading step over a memory stream, which reads in place and leaves the memory stream's
// position after the bytes read when the step returns. A transfer of fewer bytes than asked
// fails with "iSize != oSize", in the write that hands them over. A string
// is read one byte at a time into a buffer of this object, which grows geometrically from 1024
// bytes as long strings arrive (only as far as the byte stream holds bytes) and is reused by every
// later string read.
//
// The byte stream is not owned and must outlive this object.
#include "KOVOxaStream.h"
#include "KOVStream.h"

class KOVZYN_EXPORT KOVOxaStreamNew : public KOVOxaStream {
public:
  explicit KOVOxaStreamNew(KOVStream& ioStream);
  ~KOVOxaStreamNew() override;

  HRESULT GetRemaining(unsigned long long& oRemaining) override;

  KOVOXA_STREAM_DECLARE_OVERRIDES

  // Length in bytes of the string buffer (0 when there is none).
  unsigned long long GetStringBufferLength() const { return _BufferLength; }
  // Bytes that reads have taken from the byte stream itself (reads in place from a memory stream
  // not counted): what a reader of a byte stream that cannot tell its size knows to have come.
  unsigned long long GetBytesRead() const { return _BytesRead; }

private:
  // The agent's buffering of a step's writes, and its reads in place from a memory stream
  // (KOVOxaStreamStepWrites.h, KOVOxaStreamStepReads.h).
  friend class KOVOxaStreamStepWrites;
  friend class KOVOxaStreamStepReads;

  template <class T> HRESULT PutValue(const T& iValue);
  template <class T> HRESULT PutValues(const T* iValues, unsigned int iNumber);
  template <class T> HRESULT GetValue(T& oValue);
  template <class T> HRESULT GetValues(T* oValues, unsigned int iNumber);

  KOVStream* _Stream;
  char* _Buffer;
  unsigned long long _BufferLength;
  unsigned long long _UsedLength; // bytes that the last string read wrote
  char* _Pending;                 // the step's writes not yet handed over; null outside a step
  unsigned long _PendingUsed;
  unsigned long _PendingLength;
  const char* _ReadNext; // the step's bytes in place, up to _ReadEnd; null outside a step
  const char* _ReadEnd;
  unsigned long long _BytesRead = 0;
};

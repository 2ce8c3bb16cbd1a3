#pragma once
// The typed stream over a growable buffer in memory, with one position for reads and writes.
// The stream engines fill one with the content of a section, measure it and put it on the
// document stream; a reader takes a section back into one and decodes it.
//
// Writes grow the storage in whole multiples of 65536 bytes, and only when a value does not
// fit. Reads are bounded by the capacity; storage beyond what was written reads as zeros, never
// as stale memory. GetRemaining gives the bytes written after the
// position (the size given by SetSize, for an adopted buffer), which readers use to refuse
// content that ends before the fields it announces.
//
// Storage is a new[] block. GetBuffer hands the block out (the destructor no longer releases
// it, Clear still does); SetBuffer adopts a caller's block, which cannot grow.
#include "KOVOxaErrorType.h"
#include "KOVOxaStream.h"

class KOVZYN_EXPORT KOVOxaStreamOld : public KOVOxaStream {
public:
  KOVOxaStreamOld();
  ~KOVOxaStreamOld() override;

  unsigned int GetSize() const override { return _Size; }
  HRESULT SetSize(unsigned int iSize) override;
  char* GetBuffer() override;
  HRESULT SetBuffer(char* iBuffer) override;
  unsigned int GetPosition() const override { return _CurPosition; }
  HRESULT SetPosition(unsigned int iPosition) override;
  HRESULT Clear() override;
  HRESULT GetRemaining(unsigned long long& oRemaining) override;

  KOVOXA_STREAM_DECLARE_OVERRIDES

private:
  HRESULT ReSize(unsigned int iExtraSize);
  // Copies iSize bytes in at the position, growing when they do not fit.
  HRESULT PutBytes(const void* iBytes, unsigned long long iSize);
  // Copies iSize bytes out from the position; refused with iText beyond the capacity.
  HRESULT GetBytes(void* oBytes, unsigned long long iSize, const char* iText, const char* iTrace);
  // Records a refusal (and its trace line); the operations call it only on their failure path.
  static HRESULT Refuse(KOVOxaErrorType iType, const char* iText, const char* iTrace);
  // Storage beyond what was written is zeroed when it is first reached, not when it is made.
  void ZeroUpTo(unsigned long long iLimit);
  // The first NUL at or after the position within the capacity, or null.
  const char* FindNul();
  template <class T> HRESULT PutValues(const T* iValues, unsigned int iNumber);
  template <class T> HRESULT GetValue(T& oValue, const char* iText, const char* iTrace);
  template <class T> HRESULT GetValues(T* oValues, unsigned int iNumber);

  unsigned char _MustFree;
  unsigned int _Size;
  unsigned int _CurPosition;
  char* _Buffer;
  unsigned int _End;    // bytes of data: the furthest position a write reached
  unsigned int _Zeroed; // storage below it holds data or zeros; above it, nothing defined yet
};

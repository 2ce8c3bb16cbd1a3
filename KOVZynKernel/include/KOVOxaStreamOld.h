#pragma once
// The typed stream over a growable buffer in memory, with one position for reads and writes.
// The stream engines fill one with the content of a section, measure it and put it on the
// document stream; a reader takes a section back into one and decodes it.
//
// Writes grow the storage in whole multiples of 65536 bytes, and only when a value does not
// fit. Reads are bounded by the capacity; storage is zeroed when it is made, so nothing beyond
// what was written can be read as stale memory. GetRemaining gives the bytes written after the
// position (the size given by SetSize, for an adopted buffer), which readers use to refuse
// content that ends before the fields it announces.
//
// Storage is a new[] block. GetBuffer hands the block out (the destructor no longer releases
// it, Clear still does); SetBuffer adopts a caller's block, which cannot grow.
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
  // Makes room for iSize more bytes at the position.
  HRESULT Reserve(unsigned long long iSize);
  void Advance(unsigned int iSize);
  template <class T> HRESULT PutValue(const T& iValue);
  template <class T> HRESULT PutValues(const T* iValues, unsigned int iNumber);
  template <class T> HRESULT GetValue(T& oValue, const char* iText, const char* iTrace);
  template <class T> HRESULT GetValues(T* oValues, unsigned int iNumber);

  unsigned char _MustFree;
  unsigned int _Size;
  unsigned int _CurPosition;
  char* _Buffer;
  unsigned int _End; // bytes of data: the furthest position a write reached
};

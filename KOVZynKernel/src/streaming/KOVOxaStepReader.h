#pragma once
#include "KOVOxaModelStreamAgent.h"
#include "KOVOxaStreamNew.h"
#include "streaming/KOVOxaStreamStepReads.h"

#include <type_traits>

// The reads of the hot record readers over an agent's typed stream, which is always the
// KOVOxaStreamNew the agent made: a value, an array or an empty name whose bytes lie in place is
// taken inline, without the virtual call and the guard of each read. Every other read (outside
// a step, near the end, a name that is not empty) is the stream's own, which fails and records
// as always: what a read gives and how it fails do not change.
class KOVOxaStepReader {
public:
  explicit KOVOxaStepReader(KOVOxaModelStreamAgent& ioAgent)
      : _Stream(static_cast<KOVOxaStreamNew&>(ioAgent.GetStream())) {}

  template <class T> HRESULT Read(T& oValue) {
    static_assert(!std::is_pointer<T>::value, "a string is read with ReadName");
    return KOVOxaStreamStepReads::TakeValues(_Stream, &oValue, 1) ? S_OK : _Stream.Read(oValue);
  }
  template <class T> HRESULT Read(T* oValues, unsigned int iNumber) {
    static_assert(!std::is_pointer<T>::value, "plain values only");
    return oValues && iNumber && KOVOxaStreamStepReads::TakeValues(_Stream, oValues, iNumber)
               ? S_OK
               : _Stream.Read(oValues, iNumber);
  }
  // An array taken only when its bytes lie in place: false, with nothing read, otherwise.
  template <class T> bool TakeInPlace(T* oValues, unsigned int iNumber) {
    return oValues && iNumber && KOVOxaStreamStepReads::TakeValues(_Stream, oValues, iNumber);
  }
  // A name: null when it is empty.
  HRESULT ReadName(const char*& oName) {
    oName = nullptr;
    if (KOVOxaStreamStepReads::TakeEmptyString(_Stream))
      return S_OK;
    if (FAILED(_Stream.Read(oName)))
      return E_FAIL;
    if (oName && !*oName)
      oName = nullptr;
    return S_OK;
  }
  // The bytes that reads can still give, as the stream's own GetRemaining tells them.
  HRESULT GetRemaining(unsigned long long& oRemaining) {
    return KOVOxaStreamStepReads::Remaining(_Stream, oRemaining) ? S_OK
                                                                 : _Stream.GetRemaining(oRemaining);
  }
  KOVOxaStream& Stream() { return _Stream; }

private:
  KOVOxaStreamNew& _Stream;
};

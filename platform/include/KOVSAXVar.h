#pragma once
// Counted handle on a component of the SAX2 services.
//
// A handle made from a raw pointer takes a reference of its own (the creator still releases
// the one it holds); Attach adopts a reference without taking one. A handle made from a handle
// of another interface queries it: it is null when the component does not offer the interface.
#include "KOVBaseUnknown.h"

template <class T> class KOVSAXVar {
public:
  KOVSAXVar() = default;
  KOVSAXVar(std::nullptr_t) {}
  KOVSAXVar(T* iObject) : _Object(iObject) {
    if (_Object)
      _Object->AddRef();
  }
  KOVSAXVar(const KOVSAXVar& iOther) : KOVSAXVar(iOther._Object) {}
  KOVSAXVar(KOVSAXVar&& iOther) noexcept : _Object(iOther._Object) { iOther._Object = nullptr; }
  template <class U> explicit KOVSAXVar(const KOVSAXVar<U>& iOther) {
    _Object = dynamic_cast<T*>(iOther.Get());
    if (_Object)
      _Object->AddRef();
  }
  ~KOVSAXVar() { Reset(); }

  KOVSAXVar& operator=(const KOVSAXVar& iOther) {
    if (iOther._Object)
      iOther._Object->AddRef();
    Reset();
    _Object = iOther._Object;
    return *this;
  }
  KOVSAXVar& operator=(KOVSAXVar&& iOther) noexcept {
    if (this != &iOther) {
      Reset();
      _Object = iOther._Object;
      iOther._Object = nullptr;
    }
    return *this;
  }

  // Adopts iObject's reference.
  void Attach(T* iObject) {
    Reset();
    _Object = iObject;
  }
  // Gives the held reference back; the handle is null afterwards.
  void Reset() {
    if (_Object) {
      T* object = _Object;
      _Object = nullptr;
      object->Release();
    }
  }

  T* Get() const { return _Object; }
  T* operator->() const { return _Object; }
  bool IsNull() const { return _Object == nullptr; }
  bool operator!() const { return _Object == nullptr; }
  bool operator==(std::nullptr_t) const { return _Object == nullptr; }
  bool operator!=(std::nullptr_t) const { return _Object != nullptr; }

private:
  T* _Object = nullptr;
};

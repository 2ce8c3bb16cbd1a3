// The late-typed base object and its in-process dictionary of interface implementations.
#include "KOVObject.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {
// The byte order has no meaning beyond giving the map a consistent ordering of identifiers.
struct IIDLess {
  bool operator()(const IID& a, const IID& b) const { return std::memcmp(&a, &b, sizeof(IID)) < 0; }
};
using LateTypeKey = std::pair<std::string, IID>;
struct KeyLess {
  bool operator()(const LateTypeKey& a, const LateTypeKey& b) const {
    if (a.first != b.first)
      return a.first < b.first;
    return IIDLess()(a.second, b.second);
  }
};
std::map<LateTypeKey, KOVOMCreator, KeyLess>& Dictionary() {
  static auto* dictionary = new std::map<LateTypeKey, KOVOMCreator, KeyLess>();
  return *dictionary;
}
} // namespace

// The name is copied, so the caller's string need not outlive the object. With a null name,
// QueryInterface goes straight to the base class.
KOVObject::KOVObject(const char* iLateTypeName, const char*)
    : _LateTypeName(iLateTypeName ? strdup(iLateTypeName) : nullptr) {}

KOVObject::~KOVObject() {
  std::free(_LateTypeName);
}

HRESULT KOVObject::QueryInterface(const IID& iIID, void** oPPV) {
  if (!oPPV)
    return E_FAIL;
  *oPPV = nullptr;
  if (_LateTypeName) {
    auto it = Dictionary().find({_LateTypeName, iIID});
    // A registered creator takes precedence over the base class. Each query calls it again and
    // passes its result on without AddRef; a null result is a failure and does not fall back to
    // the base.
    if (it != Dictionary().end() && it->second) {
      *oPPV = it->second();
      return *oPPV ? S_OK : E_FAIL;
    }
  }
  return KOVBaseUnknown::QueryInterface(iIID, oPPV);
}

void KOVObject::RegisterLateTypeInterface(const char* iLateTypeName, const IID& iIID,
                                          KOVOMCreator iCreator) {
  if (!iLateTypeName)
    return;
  // Registering the same pair again replaces its creator; a null creator removes the pair.
  if (iCreator)
    Dictionary()[{iLateTypeName, iIID}] = iCreator;
  else
    Dictionary().erase({iLateTypeName, iIID});
}

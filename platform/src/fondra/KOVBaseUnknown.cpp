/*
 * Gives objects a shared lifetime through a reference count and a run-time type through metaclass
 * records. An object starts with one reference; AddRef and a successful QueryInterface add one,
 * and the Release that brings the count to zero deletes the object. Type questions go to the
 * metaclass from GetMetaObject, which compares names along its chain of bases. Retrieve keeps one
 * metaclass per class name for the whole process.
 */
#include "KOVBaseUnknown.h"

#include <map>
#include <string>

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_KOVBaseUnknown = {0x5a2e7c10, 0x31b4, 0x4d0e, {0x9e, 1, 2, 3, 4, 5, 6, 7}};

namespace {
// Class identifiers are derived from the class name, so that they are stable across runs.
IID IdFromName(const char* iName) {
  IID id{};
  // 32-bit FNV-1a over the name. All the fields are cut from this one value, so changing a
  // constant or a shift changes the identifiers of the classes.
  unsigned int h = 2166136261u;
  for (const char* p = iName; p && *p; ++p)
    h = (h ^ (unsigned char)*p) * 16777619u;
  id.Data1 = h;
  id.Data2 = (unsigned short)(h >> 7);
  id.Data3 = (unsigned short)(h >> 13);
  for (int i = 0; i < 8; ++i)
    id.Data4[i] = (unsigned char)(h >> (i * 3));
  return id;
}
} // namespace

KOVMetaClass::KOVMetaClass(const char* iClassName, int, const KOVMetaClass* iBase, const char*,
                           const char* iLibraryName, size_t iSize)
    : _Name(iClassName), _Library(iLibraryName), _Base(iBase), _ClassId(IdFromName(iClassName)),
      _Size(iSize) {}

int KOVMetaClass::IsAKindOf(const char* iClassName) const {
  if (!iClassName)
    return 0;
  for (const KOVMetaClass* m = this; m; m = m->_Base)
    if (std::strcmp(m->_Name, iClassName) == 0)
      return 1;
  return 0;
}

const KOVMetaClass* KOVMetaClass::Retrieve(const char* iClassName, int iKind,
                                           const KOVMetaClass* iBase, const char* iDelegation,
                                           const char* iLibraryName, size_t iSize) {
  // The map is never destroyed, so metaclass pointers stay valid during static destruction. The
  // first call for a name fixes its record; later calls return that record and ignore their other
  // arguments.
  static auto* registry = new std::map<std::string, KOVMetaClass*>();
  auto it = registry->find(iClassName);
  if (it != registry->end())
    return it->second;
  auto* meta = new KOVMetaClass(iClassName, iKind, iBase, iDelegation, iLibraryName, iSize);
  registry->emplace(iClassName, meta);
  return meta;
}

KOVBaseUnknown::KOVBaseUnknown() : _RefCount(1) {}
// The count belongs to the object, not to its value: a copy of an object with 3 references starts
// at 1, and assignment leaves the target's count alone.
KOVBaseUnknown::KOVBaseUnknown(const KOVBaseUnknown&) : _RefCount(1) {}
KOVBaseUnknown& KOVBaseUnknown::operator=(const KOVBaseUnknown&) {
  return *this;
}
KOVBaseUnknown::~KOVBaseUnknown() = default;

HRESULT KOVBaseUnknown::QueryInterface(const IID& iIID, void** oPPV) {
  if (!oPPV)
    return E_FAIL;
  *oPPV = nullptr;
  if (iIID == IID_IUnknown || iIID == IID_KOVBaseUnknown) {
    AddRef();
    *oPPV = this;
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT KOVBaseUnknown::QueryInterface(const char* iInterfaceName, void** oPPV) {
  if (!oPPV)
    return E_FAIL;
  *oPPV = nullptr;
  if (iInterfaceName && IsAKindOf(iInterfaceName)) {
    AddRef();
    *oPPV = this;
    return S_OK;
  }
  return E_NOINTERFACE;
}

unsigned long KOVBaseUnknown::AddRef() {
  return ++_RefCount;
}

unsigned long KOVBaseUnknown::Release() {
  // The count is kept in a local because the member is gone once the object has deleted itself.
  unsigned long count = --_RefCount;
  if (count == 0)
    delete this;
  return count;
}

const KOVMetaClass* KOVBaseUnknown::MetaObject() {
  static const KOVMetaClass* meta =
      KOVMetaClass::Retrieve("KOVBaseUnknown", 1, nullptr, "KOVNull", "KOVPlatform", 0);
  return meta;
}
const KOVMetaClass* KOVBaseUnknown::GetMetaObject() const {
  return MetaObject();
}
const char* KOVBaseUnknown::IsA() const {
  return GetMetaObject()->IsA();
}
int KOVBaseUnknown::IsAKindOf(const char* iClassName) const {
  return GetMetaObject()->IsAKindOf(iClassName);
}

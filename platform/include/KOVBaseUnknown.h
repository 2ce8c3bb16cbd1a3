#pragma once
// The component model, in-process: interface identifiers, reference-counted components with
// interface queries, and meta classes that answer their class name and IsAKindOf.
#include "KOVPlatformExport.h"
#include "KOVStatus.h"
#include <cstddef>
#include <cstring>

struct IID {
  unsigned int Data1;
  unsigned short Data2;
  unsigned short Data3;
  unsigned char Data4[8];
  bool operator==(const IID& iOther) const { return std::memcmp(this, &iOther, sizeof(IID)) == 0; }
  bool operator!=(const IID& iOther) const { return !(*this == iOther); }
};
typedef IID CLSID;

extern KOVPLATFORM_EXPORT const IID IID_IUnknown;
extern KOVPLATFORM_EXPORT const IID IID_KOVBaseUnknown;

// A class's meta object: its name, its base's meta object and its identifier.
class KOVPLATFORM_EXPORT KOVMetaClass {
public:
  KOVMetaClass(const char* iClassName, int iKind, const KOVMetaClass* iBase,
               const char* iDelegation, const char* iLibraryName, size_t iSize);
  const char* IsA() const { return _Name; }
  const KOVMetaClass* GetBase() const { return _Base; }
  const IID& GetClassId() const { return _ClassId; }
  const char* GetLibraryName() const { return _Library; }
  size_t GetSize() const { return _Size; }
  // True when this class or one of its bases is named iClassName.
  int IsAKindOf(const char* iClassName) const;

  // The one meta object of a class name: made on first request, kept for the process.
  static const KOVMetaClass* Retrieve(const char* iClassName, int iKind, const KOVMetaClass* iBase,
                                      const char* iDelegation, const char* iLibraryName,
                                      size_t iSize);

private:
  const char* _Name;
  const char* _Library;
  const KOVMetaClass* _Base;
  IID _ClassId;
  size_t _Size;
};

class KOVPLATFORM_EXPORT KOVBaseUnknown {
public:
  KOVBaseUnknown();
  KOVBaseUnknown(const KOVBaseUnknown&);
  KOVBaseUnknown& operator=(const KOVBaseUnknown&);
  virtual ~KOVBaseUnknown();

  virtual HRESULT QueryInterface(const IID& iIID, void** oPPV);
  virtual unsigned long AddRef();
  virtual unsigned long Release();
  virtual HRESULT QueryInterface(const char* iInterfaceName, void** oPPV);

  virtual const KOVMetaClass* GetMetaObject() const;
  virtual const char* IsA() const;
  virtual int IsAKindOf(const char* iClassName) const;
  virtual KOVBaseUnknown* GetImpl() { return this; }
  virtual int IsNull() const { return 0; }
  virtual int IsEqual(const KOVBaseUnknown* iOther) const { return iOther == this; }

  static const KOVMetaClass* MetaObject();
  unsigned long GetRefCount() const { return _RefCount; }

protected:
  unsigned long _RefCount;
};

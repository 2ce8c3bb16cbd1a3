#pragma once
// The object modeler's base object: built under a late type name, it answers an interface query
// with the implementation that the host registered for that name and interface. The dictionary
// of late types is filled in process by the host; nothing is ever loaded from a path.
#include "KOVBaseUnknown.h"
#include "KOVOMModule.h"

class KOVPLATFORM_EXPORT KOVObject : public KOVBaseUnknown {
public:
  // iSecondName is accepted for the object modeler's form and not used.
  KOVObject(const char* iLateTypeName, const char* iSecondName);
  ~KOVObject() override;
  KOVObject(const KOVObject&) = delete;
  KOVObject& operator=(const KOVObject&) = delete;

  using KOVBaseUnknown::QueryInterface;
  // A registered implementation of iIID for the late type: a new object with one reference for
  // the caller. Otherwise the base object's own interfaces, or E_NOINTERFACE.
  HRESULT QueryInterface(const IID& iIID, void** oPPV) override;

  const char* GetLateTypeName() const { return _LateTypeName; }

  // The host's side: iCreator answers iIID for objects of iLateTypeName; null unregisters it.
  static void RegisterLateTypeInterface(const char* iLateTypeName, const IID& iIID,
                                        KOVOMCreator iCreator);

private:
  char* _LateTypeName;
};

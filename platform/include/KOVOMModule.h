#pragma once
// Object-modeler module registration: a library declares, under a late type name, creators of
// implementations of named interfaces. The dictionary answers (implementation, interface).
#include "KOVBaseUnknown.h"

typedef KOVBaseUnknown* (*KOVOMCreator)();

struct KOVOMRegistration {
  const char* Implementation;
  const char* Interface;
  KOVOMCreator Creator;
};

class KOVPLATFORM_EXPORT KOVOMModule {
public:
  KOVOMModule(const char* iLibraryName, const KOVOMRegistration* iEntries, int iCount);
  const char* GetLibraryName() const { return _Library; }
  // The creator registered for the pair, or null.
  static KOVOMCreator Lookup(const char* iImplementation, const char* iInterface);
  // Creates the object registered under a late type name for an interface, or null.
  static KOVBaseUnknown* CreateLateType(const char* iImplementation, const char* iInterface);

private:
  const char* _Library;
};

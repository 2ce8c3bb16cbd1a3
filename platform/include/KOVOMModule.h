#pragma once
// Object-modeler module registration: a library declares, under a late type name, creators of
// implementations of named interfaces. The dictionary answers (implementation, interface).
// A module's entries last as long as the module object: its destruction (at the unload of the
// library that holds it) takes out every pair that still answers its creator, so that the
// dictionary never hands out code that is no longer mapped. A pair registered again by another
// module is that module's and stays.
#include "KOVBaseUnknown.h"

typedef KOVBaseUnknown* (*KOVOMCreator)();

struct KOVOMRegistration {
  const char* Implementation;
  const char* Interface;
  KOVOMCreator Creator;
};

class KOVPLATFORM_EXPORT KOVOMModule {
public:
  // The entries must outlive the module (a library's static table does).
  KOVOMModule(const char* iLibraryName, const KOVOMRegistration* iEntries, int iCount);
  ~KOVOMModule();
  KOVOMModule(const KOVOMModule&) = delete;
  KOVOMModule& operator=(const KOVOMModule&) = delete;
  const char* GetLibraryName() const { return _Library; }
  // The creator registered for the pair, or null.
  static KOVOMCreator Lookup(const char* iImplementation, const char* iInterface);
  // Creates the object registered under a late type name for an interface, or null.
  static KOVBaseUnknown* CreateLateType(const char* iImplementation, const char* iInterface);

private:
  const char* _Library;
  const KOVOMRegistration* _Entries;
  int _Count;
};

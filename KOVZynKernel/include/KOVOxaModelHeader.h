#pragma once
// The model header of a data extension: a plain header (class type 7) carries only its header
// word; the extended header (class type 12) also owns the user and solver names, copied into
// the values-area pool of the current field model.
#include "KOVOxaModelMemoryServices.h"
#include "KOVOxaModelRoot.h"
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

class KOVZYN_EXPORT KOVOxaModelHeader : public KOVOxaModelRoot {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeHeader)
  KOVOxaModelHeader();

  // A plain header has no names: the getters give null and the setters succeed doing nothing.
  const char* GetDataSolverName() const;
  const char* GetDataUserName() const;
  HRESULT SetDataSolverName(const char* iName);
  HRESULT SetDataUserName(const char* iName);
  unsigned int GetHeaderWord() const { return _HeaderWord; }

  static void InternalDestructor(KOVOxaModelRoot* iObject);

protected:
  explicit KOVOxaModelHeader(const KOVOxaModelClassType& iClassType);
  ~KOVOxaModelHeader() {}
  void CheckHeaderClass() const;

  unsigned int _HeaderWord;
};

class KOVZYN_EXPORT KOVOxaModelHeaderExtended : public KOVOxaModelHeader {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeHeaderExtended)
  // Takes the source's header word when there is a source; both names start null.
  explicit KOVOxaModelHeaderExtended(const KOVOxaModelRootHandler_KOVOxaModelHeader& iSource);

  // Zero-filled bytes from the current field model's values-area pool.
  static char* AllocateName(size_t iSize);
  HRESULT SetName(char*& ioName, const char* iName);

  static void InternalDestructor(KOVOxaModelRoot* iObject);

private:
  ~KOVOxaModelHeaderExtended() {}

  char* _DataUserName;
  char* _DataSolverName;

  friend class KOVOxaModelHeader;
};

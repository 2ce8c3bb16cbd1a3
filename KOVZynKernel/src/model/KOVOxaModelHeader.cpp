// The model header of a data root and its extended form with the user and solver names.
#include "KOVOxaModelHeader.h"

#include "KOVFatal.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelFieldModel.h"

#include <cstring>

// Reads and writes the two names through the plain header type, using the object's class tag to
// decide whether storage for them exists. Each accessor first asserts that the tag is one of the
// two header classes, then casts itself to the extended class if it is not the plain one. The
// plain form gives null names and accepts writes without keeping them. The extended form holds its
// own copies, made by SetName, and its destructor frees them before the header word is cleared.
KOVOxaModelHeader::KOVOxaModelHeader()
    : KOVOxaModelRoot(KOVOxaModelClassTypeHeader), _HeaderWord(0) {}

KOVOxaModelHeader::KOVOxaModelHeader(const KOVOxaModelClassType& iClassType)
    : KOVOxaModelRoot(iClassType), _HeaderWord(0) {}

void KOVOxaModelHeader::CheckHeaderClass() const {
  KOVOXA_ASSERT(IsA(KOVOxaModelClassTypeHeader) || IsA(KOVOxaModelClassTypeHeaderExtended),
                "IsA(KOVOxaModelClassType(KOVOxaModelHeader)) || "
                "IsA(KOVOxaModelClassType(KOVOxaModelHeaderExtended))");
}

const char* KOVOxaModelHeader::GetDataSolverName() const {
  CheckHeaderClass();
  if (IsA(KOVOxaModelClassTypeHeader))
    return nullptr;
  return static_cast<const KOVOxaModelHeaderExtended*>(this)->_DataSolverName;
}

const char* KOVOxaModelHeader::GetDataUserName() const {
  CheckHeaderClass();
  if (IsA(KOVOxaModelClassTypeHeader))
    return nullptr;
  return static_cast<const KOVOxaModelHeaderExtended*>(this)->_DataUserName;
}

// On a plain header the name is dropped and S_OK is still returned, so success does not prove that
// a later get will return it.
HRESULT KOVOxaModelHeader::SetDataSolverName(const char* iName) {
  CheckHeaderClass();
  if (IsA(KOVOxaModelClassTypeHeader))
    return S_OK;
  KOVOxaModelHeaderExtended* extended = static_cast<KOVOxaModelHeaderExtended*>(this);
  return extended->SetName(extended->_DataSolverName, iName);
}

HRESULT KOVOxaModelHeader::SetDataUserName(const char* iName) {
  CheckHeaderClass();
  if (IsA(KOVOxaModelClassTypeHeader))
    return S_OK;
  KOVOxaModelHeaderExtended* extended = static_cast<KOVOxaModelHeaderExtended*>(this);
  return extended->SetName(extended->_DataUserName, iName);
}

void KOVOxaModelHeader::InternalDestructor(KOVOxaModelRoot* iObject) {
  static_cast<KOVOxaModelHeader*>(iObject)->_HeaderWord = 0;
  KOVOxaModelRoot::InternalDestructor(iObject);
}

KOVOxaModelHeaderExtended::KOVOxaModelHeaderExtended(
    const KOVOxaModelRootHandler_KOVOxaModelHeader& iSource)
    : KOVOxaModelHeader(KOVOxaModelClassTypeHeaderExtended), _DataUserName(nullptr),
      _DataSolverName(nullptr) {
  // An empty source leaves the header word at the 0 set by the base constructor. The names start
  // null in both cases, because only the word is taken over.
  if (!iSource.IsNull())
    _HeaderWord = iSource.GetAccess()->GetHeaderWord();
}

char* KOVOxaModelHeaderExtended::AllocateName(size_t iSize) {
  KOVOXA_ASSERT(iSize > 0, "iSize > 0");
  KOVOXA_ASSERT(KOVOxaModelFieldModel::_CurrentFieldModel,
                "KOVOxaModelFieldModel::_CurrentFieldModel");
  char* name = static_cast<char*>(KOVOxaModelAllocateValuesArea(iSize, __FILE__, __LINE__));
  std::memset(name, 0, iSize);
  return name;
}

HRESULT KOVOxaModelHeaderExtended::SetName(char*& ioName, const char* iName) {
  if (ioName) {
    KOVOxaModelFreeValuesArea(ioName);
    ioName = nullptr;
  }
  if (!iName)
    return S_OK;
  // The size counts the terminator, so a four-letter name takes 5 bytes and memcpy carries its end
  // mark along.
  const size_t size = std::strlen(iName) + 1;
  ioName = AllocateName(size);
  std::memcpy(ioName, iName, size);
  return S_OK;
}

void KOVOxaModelHeaderExtended::InternalDestructor(KOVOxaModelRoot* iObject) {
  KOVOxaModelHeaderExtended* header = static_cast<KOVOxaModelHeaderExtended*>(iObject);
  if (header->_DataUserName)
    KOVOxaModelFreeValuesArea(header->_DataUserName);
  if (header->_DataSolverName)
    KOVOxaModelFreeValuesArea(header->_DataSolverName);
  header->_DataUserName = nullptr;
  header->_DataSolverName = nullptr;
  // The base part runs last, once the names are released.
  KOVOxaModelHeader::InternalDestructor(iObject);
}

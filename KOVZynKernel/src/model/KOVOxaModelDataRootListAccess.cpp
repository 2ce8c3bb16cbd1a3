/*
 * Fills the function pointers of KOVOxaModelListDataAccess with small functions that forward to
 * the getters of a data root. This happens during static initialization, when the constant at the
 * end calls Install, so no explicit call is needed. List code that runs from another static
 * initializer cannot count on the pointers being set yet.
 */
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelDataRootGroup.h"
#include "KOVOxaModelDataRootSet.h"
#include "KOVOxaModelListDataAccess.h"

// The readers through which the lists see the data roots without depending on them.
namespace {
int GetDataStatus(const KOVOxaModelDataRoot* iData) {
  return iData->GetDataStatus();
}
int GetDataCategory(const KOVOxaModelDataRoot* iData) {
  return iData->GetDataCategory();
}
int GetDataUserNumber(const KOVOxaModelDataRoot* iData) {
  return iData->GetDataUserNumber();
}
const char* GetDataSolverName(const KOVOxaModelDataRoot* iData) {
  return iData->GetDataSolverName();
}
const char* GetDataUserName(const KOVOxaModelDataRoot* iData) {
  return iData->GetDataUserName();
}
const void* GetDataExternalPointer(const KOVOxaModelDataRoot* iData) {
  return iData->GetDataExternal();
}
int GetDataSeqNumber(const KOVOxaModelDataRoot* iData) {
  return iData->GetDataSeqNumber();
}
int GetDataExternalTag(const KOVOxaModelDataRoot* iData) {
  return iData->GetDataExternalTag();
}

int Install() {
  typedef KOVOxaModelListDataAccess A;
  A::_GetDataStatus = GetDataStatus;
  A::_GetDataCategory = GetDataCategory;
  A::_GetDataUserNumber = GetDataUserNumber;
  A::_GetDataSolverName = GetDataSolverName;
  A::_GetDataUserName = GetDataUserName;
  A::_GetDataExternalPointer = GetDataExternalPointer;
  A::_GetDataSeqNumber = GetDataSeqNumber;
  A::_GetDataExternalTag = GetDataExternalTag;
  return 1;
}
// The value is never read; the constant exists so that its initializer runs Install once at load
// time.
[[maybe_unused]] const int KOVOxaModelDataRootReadersInstalled = Install();
} // namespace

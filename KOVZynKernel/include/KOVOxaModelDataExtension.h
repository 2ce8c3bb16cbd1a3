#pragma once
// The side object of a data root: what not every item needs. Its one list (the children list of
// a group or entity, the apply-by list of a set), the names and user number (Header forms), the
// feature record (Feature forms). Four classes, chosen by what the item carries; a setter that
// needs a field the present class lacks has the data root upgrade it by copy. No virtual
// function: every member switches on the class type.
#include "KOVOxaModelHeader.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelMemoryServices.h"
#include "KOVOxaModelRoot.h"
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelDataRoot;
class KOVOxaModelFieldModel;
class KOVOxaModelList;
class KOVOxaModelListElement;
struct KOVOxaModelDataExtensionHeaderPart;
struct KOVOxaModelDataExtensionFeaturePart;

class KOVZYN_EXPORT KOVOxaModelDataExtension : public KOVOxaModelRoot {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeDataExtension)
  KOVOxaModelDataExtension();

  // Children (owner a group or entity).
  HRESULT AddChild(KOVOxaModelDataRoot* iChild, KOVOxaModelListElement*& oElement);
  HRESULT RemoveChild(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iChild);
  HRESULT GetChildrenList(KOVOxaModelRootHandler_KOVOxaModelList& oList) const;
  KOVOxaModelList* GetChildrenList() const;
  HRESULT GetAndRemoveChildrenList(KOVOxaModelRootHandler_KOVOxaModelList& oList);
  unsigned int GetChildrenNumber() const;

  // Apply-by (owner a set).
  HRESULT AddInApplyByList(KOVOxaModelDataRoot* iApplier, KOVOxaModelListElement* iElement,
                           KOVOxaModelDataRoot* iListOwnerPtr);
  HRESULT AddInApplyByList(KOVOxaModelListElement* iElement, KOVOxaModelDataRoot* iListOwnerPtr);
  HRESULT RemoveInApplyByList(KOVOxaModelDataRoot* iApplier, const int& iModelID,
                              KOVOxaModelListElement*& oElement);
  HRESULT UnchainInApplyByList(const KOVOxaModelRootHandler_KOVOxaModelListElement& iElement);
  HRESULT UpdateApplyByList();
  HRESULT GetApplyByList(KOVOxaModelRootHandler_KOVOxaModelList& oList) const;
  HRESULT GetAndRemoveApplyByList(KOVOxaModelRootHandler_KOVOxaModelList& oList);
  unsigned char HadApplyBy() const { return !_ExtensionList.IsNull(); }

  // Header data; the setters fail, recording nothing, on a class without the field.
  const char* GetDataSolverName() const;
  const char* GetDataUserName() const;
  int GetDataUserNumber() const;
  HRESULT SetDataSolverName(const char* iName, KOVOxaModelFieldModel* iFieldModel);
  HRESULT SetDataUserName(const char* iName, KOVOxaModelFieldModel* iFieldModel);
  HRESULT SetDataUserNumber(const int& iNumber);

  // Feature data; the setters fail, recording nothing, on a class without the field.
  HRESULT GetFeatureInfos(short& oShort, unsigned int& oInt) const;
  HRESULT SetFeatureInfos(short iShort, unsigned int iInt);
  HRESULT GetFeaturePointer(void*& oPointer) const;
  HRESULT SetFeaturePointer(void* iPointer);

  int HasHeaderData() const {
    return IsA(KOVOxaModelClassTypeDataExtensionHeader) ||
           IsA(KOVOxaModelClassTypeDataExtensionHeaderFeature);
  }
  int HasFeatureData() const {
    return IsA(KOVOxaModelClassTypeDataExtensionFeature) ||
           IsA(KOVOxaModelClassTypeDataExtensionHeaderFeature);
  }

  static void InternalDestructor(KOVOxaModelRoot* iObject);

protected:
  explicit KOVOxaModelDataExtension(const KOVOxaModelClassType& iClassType);
  ~KOVOxaModelDataExtension() {}

  // The header fields of classes 14 and 16, the feature fields of 15 and 16; null otherwise.
  KOVOxaModelDataExtensionHeaderPart* HeaderPart() const;
  KOVOxaModelDataExtensionFeaturePart* FeaturePart() const;
  HRESULT SetName(int iSolver, const char* iName, KOVOxaModelFieldModel* iFieldModel);
  // What the source and this class both carry: the list (shared), header and feature data.
  void CopyFrom(const KOVOxaModelRootHandler_KOVOxaModelDataExtension& iData);

  KOVOxaModelRootHandler_KOVOxaModelList _ExtensionList;
};

// The fields behind the list, grouped so that the upgrade copies them as one.
struct KOVOxaModelDataExtensionHeaderPart {
  KOVOxaModelRootHandler_KOVOxaModelHeader _ModelHeader;
  int _DataUserNumber = 0;
};
struct KOVOxaModelDataExtensionFeaturePart {
  unsigned int _FeatureInt = 0;
  void* _FeaturePointer = nullptr;
};

class KOVZYN_EXPORT KOVOxaModelDataExtensionHeader : public KOVOxaModelDataExtension {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeDataExtensionHeader)
  KOVOxaModelDataExtensionHeader();
  explicit KOVOxaModelDataExtensionHeader(
      const KOVOxaModelRootHandler_KOVOxaModelDataExtension& iData);
  static void InternalDestructor(KOVOxaModelRoot* iObject);

private:
  ~KOVOxaModelDataExtensionHeader() {}
  KOVOxaModelDataExtensionHeaderPart _Header;
  friend class KOVOxaModelDataExtension;
};

class KOVZYN_EXPORT KOVOxaModelDataExtensionFeature : public KOVOxaModelDataExtension {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeDataExtensionFeature)
  KOVOxaModelDataExtensionFeature();
  explicit KOVOxaModelDataExtensionFeature(
      const KOVOxaModelRootHandler_KOVOxaModelDataExtension& iData);
  static void InternalDestructor(KOVOxaModelRoot* iObject);

private:
  ~KOVOxaModelDataExtensionFeature() {}
  KOVOxaModelDataExtensionFeaturePart _Feature;
  friend class KOVOxaModelDataExtension;
};

// Made only by copy, from a Header, a Feature or another HeaderFeature.
class KOVZYN_EXPORT KOVOxaModelDataExtensionHeaderFeature : public KOVOxaModelDataExtension {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeDataExtensionHeaderFeature)
  explicit KOVOxaModelDataExtensionHeaderFeature(
      const KOVOxaModelRootHandler_KOVOxaModelDataExtension& iData);
  static void InternalDestructor(KOVOxaModelRoot* iObject);

private:
  ~KOVOxaModelDataExtensionHeaderFeature() {}
  KOVOxaModelDataExtensionHeaderPart _Header;
  KOVOxaModelDataExtensionFeaturePart _Feature;
  friend class KOVOxaModelDataExtension;
};

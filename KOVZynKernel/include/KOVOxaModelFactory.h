#pragma once
// The one way to create data roots and user lists inside a field model. Each field model embeds
// one factory bound to it. A creation makes the field model current, builds the item from its
// pools with a data tag, binds it under a parent or registers it as an orphan, hands it out and
// enters it in the model's collection.
//
// Tags: 0 asks for the next generated tag. An explicit tag already held by a data root of the
// model is refused (error 6 "duplicate data tag"); an explicit tag above the model's last data
// tag raises it, so that generated tags never collide with explicit ones.
#include "KOVOxaEnumerations.h"
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelFieldModel;

class KOVZYN_EXPORT KOVOxaModelFactory {
public:
  KOVOxaModelFactory() : _FieldModel(nullptr) {}
  virtual ~KOVOxaModelFactory() { _FieldModel = nullptr; }
  KOVOxaModelFactory(const KOVOxaModelFactory&) = delete;
  KOVOxaModelFactory& operator=(const KOVOxaModelFactory&) = delete;

  // A set under a set, or without parent.
  HRESULT CreateSet(const int& iSetPhysicalType, const KOVOxaValue& iSetCategory,
                    const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iParent,
                    KOVOxaModelRootHandler_KOVOxaModelDataRoot& oSet, const unsigned int& iSetTag,
                    unsigned char iOrphan) const;
  // A group for the category KOVOxaValueGroup, an entity for any other, under a set or an
  // entity, or without parent.
  HRESULT CreateEntity(const int& iEntityPhysicalType, const KOVOxaValue& iEntityCategory,
                       const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iParent,
                       KOVOxaModelRootHandler_KOVOxaModelDataRoot& oEntity,
                       const unsigned int& iEntityTag, unsigned char iOrphan) const;
  // A characteristic of iCharacRepeat (1 or more) values; a definition whose values area cannot
  // be sized is refused before anything is built.
  HRESULT CreateCharac(const int& iCharacPhysicalType, const KOVOxaValue& iCharacValueType,
                       const KOVOxaMathType& iCharacMathType, const unsigned int& iCharacDimension,
                       const int& iCharacRepeat,
                       const KOVOxaValuesDistributionMode& iDistributionMode,
                       const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iParent,
                       KOVOxaModelRootHandler_KOVOxaModelDataRoot& oCharac,
                       const unsigned int& iCharacTag, unsigned char iOrphan) const;
  HRESULT CreateUserList(KOVOxaModelRootHandler_KOVOxaModelList& oList) const;

protected:
  HRESULT SetFieldModel(KOVOxaModelFieldModel* iFieldModel);
  unsigned int GetInstanceTag() const;

private:
  // Refuses an explicit tag that a data root of the model already holds.
  HRESULT CheckExplicitTag(const unsigned int& iTag) const;
  // Registers a parentless item as an orphan when asked, or binds it under its parent; then
  // hands it out and enters it in the collection.
  HRESULT Register(KOVOxaModelRootHandler_KOVOxaModelDataRoot& ioCreated,
                   const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iParent,
                   KOVOxaModelRootHandler_KOVOxaModelDataRoot& oItem, const unsigned int& iTag,
                   unsigned char iOrphan) const;

  KOVOxaModelFieldModel* _FieldModel;
  friend class KOVOxaModelFieldModel;
};

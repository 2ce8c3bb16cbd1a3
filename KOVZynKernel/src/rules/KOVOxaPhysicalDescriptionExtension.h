/*
 * Splits what a physical description knows between two concrete classes behind one virtual
 * interface. One class carries the scalar attributes of a characteristic (unit, mathematical type
 * and dimension, repeat, scalability); the other carries the connectivity and three reference
 * lists of a set or entity. A question put through the base type reaches the concrete override
 * when there is one and otherwise falls back to the base answer. Each concrete class has its own
 * static pool, shared by its instances.
 */
#pragma once
// The part of a physical description that depends on its data type. The abstract extension
// answers every question with a default; each concrete class overrides what its data type
// holds, so that setting what a data type does not hold is refused (E_FAIL, nothing recorded).
#include "KOVOxaPhysicalDescriptionEnumerations.h"
#include "KOVOxaPhysicalDescriptionPool.h"
#include "KOVOxaPhysicalDescriptionReferenceList.h"
#include "KOVStatus.h"
#include "KOVString.h"
#include "KOVZynKernelExport.h"

#include <cstdint>

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionExtension {
public:
  KOVOxaPhysicalDescriptionExtension() = default;
  // Copying is refused for the whole hierarchy: the concrete classes hold raw char* texts, and a
  // memberwise copy would leave two objects pointing at the same one.
  KOVOxaPhysicalDescriptionExtension(const KOVOxaPhysicalDescriptionExtension&) = delete;
  KOVOxaPhysicalDescriptionExtension& operator=(const KOVOxaPhysicalDescriptionExtension&) = delete;

  virtual ~KOVOxaPhysicalDescriptionExtension();
  virtual HRESULT SetUnit(const KOVUnicodeString& iUnit);
  virtual const char* GetUnit() const;
  virtual HRESULT SetConnectivity(const KOVUnicodeString& iConnectivity);
  virtual const char* GetConnectivity() const;
  virtual HRESULT SetMathType(const KOVOxaMathType& iMathType);
  // Not const, unlike the other getters, so it cannot be called through a const extension. An
  // override has to leave const out as well or it no longer matches.
  virtual KOVOxaMathType GetMathType();
  virtual HRESULT SetMathDimension(int iMathDimension);
  virtual int GetMathDimension() const;
  virtual HRESULT SetIsTransformed(unsigned char iIsTransformed);
  virtual unsigned char IsTransformed() const;
  // Neither concrete class overrides this pair, so the base implementation serves every value
  // type; only the mass, load and restraint variants below are overridden.
  virtual HRESULT SetIsScalable(KOVOxaValue iValueType, unsigned char iIsScalable);
  virtual unsigned char IsScalable(KOVOxaValue iValueType) const;
  virtual HRESULT SetRepeat(int iRepeat);
  virtual int GetRepeat() const;
  virtual HRESULT GetChildrenList(KOVOxaPhysicalDescriptionReferenceList*& oList) const;
  virtual HRESULT GetApplyToList(KOVOxaPhysicalDescriptionReferenceList*& oList) const;
  virtual HRESULT GetApplyByList(KOVOxaPhysicalDescriptionReferenceList*& oList) const;
  // The one question without a default: it makes the class abstract and obliges each concrete
  // class to account for its own memory.
  virtual uint64_t GetAllocatedSize() const = 0;
  virtual HRESULT SetIsScalableForMass(unsigned char iIsScalable);
  virtual unsigned char IsScalableForMass() const;
  virtual HRESULT SetIsScalableForLoad(unsigned char iIsScalable);
  virtual unsigned char IsScalableForLoad() const;
  virtual HRESULT SetIsScalableForRestraint(unsigned char iIsScalable);
  virtual unsigned char IsScalableForRestraint() const;
};

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionExtensionForCharacteristic
    : public KOVOxaPhysicalDescriptionExtension {
  KOVOXA_PHYSICAL_DESCRIPTION_POOL(KOVOxaPhysicalDescriptionExtensionForCharacteristic, _Pool)

public:
  KOVOxaPhysicalDescriptionExtensionForCharacteristic();
  ~KOVOxaPhysicalDescriptionExtensionForCharacteristic() override;

  HRESULT SetUnit(const KOVUnicodeString& iUnit) override;
  // Hands out the member itself, not a copy, so the pointer must not be used once the extension is
  // gone.
  const char* GetUnit() const override { return _Unit; }
  HRESULT SetMathType(const KOVOxaMathType& iMathType) override;
  KOVOxaMathType GetMathType() override { return _MathType; }
  HRESULT SetMathDimension(int iMathDimension) override;
  int GetMathDimension() const override { return _MathDimension; }
  HRESULT SetIsTransformed(unsigned char iIsTransformed) override;
  unsigned char IsTransformed() const override { return _IsTransformed; }
  HRESULT SetRepeat(int iRepeat) override;
  int GetRepeat() const override { return _Repeat; }
  uint64_t GetAllocatedSize() const override;
  HRESULT SetIsScalableForMass(unsigned char iIsScalable) override;
  unsigned char IsScalableForMass() const override;
  HRESULT SetIsScalableForLoad(unsigned char iIsScalable) override;
  unsigned char IsScalableForLoad() const override;
  HRESULT SetIsScalableForRestraint(unsigned char iIsScalable) override;
  unsigned char IsScalableForRestraint() const override;

private:
  static KOVPool* _Pool;

  int32_t _Repeat;
  // Narrower than the int of its setter and getter: it can represent -32768 to 32767.
  int16_t _MathDimension;
  // Four fields of 4 bits fill one 16-bit unit. Each holds 0 to 15 although the setters take an
  // unsigned char: 1 is kept as 1, but 16 would be stored as 0.
  uint16_t _IsTransformed : 4;
  uint16_t _IsScalableForMass : 4;
  uint16_t _IsScalableForLoad : 4;
  uint16_t _IsScalableForRestraint : 4;
  KOVOxaMathType _MathType;
  char* _Unit;
};

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionExtensionForSetOrEntity
    : public KOVOxaPhysicalDescriptionExtension {
  KOVOXA_PHYSICAL_DESCRIPTION_POOL(KOVOxaPhysicalDescriptionExtensionForSetOrEntity, _Pool)

public:
  KOVOxaPhysicalDescriptionExtensionForSetOrEntity();
  ~KOVOxaPhysicalDescriptionExtensionForSetOrEntity() override;

  HRESULT SetConnectivity(const KOVUnicodeString& iConnectivity) override;
  const char* GetConnectivity() const override { return _Connectivity; }
  HRESULT GetChildrenList(KOVOxaPhysicalDescriptionReferenceList*& oList) const override;
  HRESULT GetApplyToList(KOVOxaPhysicalDescriptionReferenceList*& oList) const override;
  HRESULT GetApplyByList(KOVOxaPhysicalDescriptionReferenceList*& oList) const override;
  uint64_t GetAllocatedSize() const override;

private:
  static KOVPool* _Pool;

  char* _Connectivity;
  // Mutable because the getters are const yet give out a non-const list pointer; without it they
  // could not point oList at these members.
  mutable KOVOxaPhysicalDescriptionReferenceList _ChildrenList;
  mutable KOVOxaPhysicalDescriptionReferenceList _ApplyToList;
  mutable KOVOxaPhysicalDescriptionReferenceList _ApplyByList;
};

#pragma once
// The mesh behind a field model's node and element entities, given by the host. A datum is the
// provider's opaque pointer for one node or element; the library never dereferences it. Every
// operation returns a status, negative for failure. The field model holds one reference.
#include "KOVBaseUnknown.h"

class KOVOxaModelDataRoot;
class KOVSysSimpleHashTable;

class KOVIZynMeshProvider : public KOVBaseUnknown {
public:
  virtual HRESULT NotifyReset() = 0;
  virtual HRESULT UnbindNode(void* iDatum, int iCategory) = 0;
  virtual HRESULT UnbindElement(void* iDatum, int iCategory) = 0;
  virtual HRESULT BindNode(void* iDatum, KOVOxaModelDataRoot* iNode) = 0;
  virtual HRESULT BindElement(void* iDatum, KOVOxaModelDataRoot* iElement) = 0;
  virtual HRESULT GetNodeDatum(int iExternalTag, void*& oDatum) = 0;
  virtual HRESULT GetElementDatum(int iExternalTag, void*& oDatum) = 0;
  // The number of a node or element in the mesh from its datum, and whether the mesh has
  // deleted it (the model stream writer's mesh tag).
  virtual HRESULT GetNodeTagFromDatum(void* iDatum, int& oTag, unsigned char& oDeleted) = 0;
  virtual HRESULT GetElementTagFromDatum(void* iDatum, int& oTag, unsigned char& oDeleted) = 0;
  // An operation the library does not call.
  virtual HRESULT Reserved3() = 0;
  virtual HRESULT GetMeshTotals(int& oNbNodes, int& oNbElements) = 0;
  virtual HRESULT GetNodeIndex(void* iDatum, int& oIndex, unsigned char& oDeleted,
                               unsigned char& oSkip) = 0;
  virtual HRESULT GetElementIndex(void* iDatum, int& oIndex, unsigned char& oDeleted) = 0;
  // Sets still in the table afterwards count as unrepaired.
  virtual HRESULT RepairOrphanMeshSets(KOVSysSimpleHashTable* ioOrphanMeshSets) = 0;
};

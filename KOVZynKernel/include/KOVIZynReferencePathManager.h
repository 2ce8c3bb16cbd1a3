#pragma once
// Turns assembly tags and mesh assembly paths into reference paths between field models; the
// host gives one to each field model. Every operation returns a status, 0 or more for success.
#include "KOVBaseUnknown.h"

class KOVOxaModelFieldModel;
class KOVPyxPath;
class KOVZynReferencePath;
class KOVZynSequenceOfInt;

class KOVIZynReferencePathManager : public KOVBaseUnknown {
public:
  // The field model that the manager serves.
  virtual HRESULT GetFieldModel(KOVOxaModelFieldModel*& oFieldModel) = 0;
  // The reference path of a mesh assembly path, with one reference for the caller.
  virtual HRESULT GetReferencePath(KOVPyxPath* iPath, KOVZynReferencePath*& oPath) = 0;
  // A realized path for those assembly tags, with one reference for the caller.
  virtual HRESULT GetRealizedReferencePath(const KOVZynSequenceOfInt& iAssemblyTags,
                                           KOVZynReferencePath*& oPath) = 0;
};

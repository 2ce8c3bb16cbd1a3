#pragma once
// Data of an explicit model computed by a plug-in: the collectors held by collector
// characteristics and the expressions held by expression entities. The library only asks the
// questions below, streams the object, and gives back its holds with Release; it never deletes
// one itself. The order of the virtual functions is the plug-ins' binary interface.
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelDataRoot;
class KOVOxaModelFieldModel;
class KOVOxaStream;

// What a default body answers: the operation is not implemented.
constexpr HRESULT KOVOxaExternalDataNotImplemented = (HRESULT)0x80004001;

class KOVZYN_EXPORT KOVOxaModelExternalData {
public:
  // The object's work value; the stream engines keep there the tag of the first entity written
  // with a shared expression.
  int* PublicWorkPtr;

  virtual unsigned char IsStreamable() const;
  virtual HRESULT SetStreamable(unsigned char iStreamable);
  virtual HRESULT Stream(KOVOxaStream& ioStream, int iVersion);
  virtual HRESULT UnStream(KOVOxaStream& ioStream, int iVersion,
                           const KOVOxaModelFieldModel* iFieldModel);
  virtual void SetObsolete(unsigned char iObsolete) = 0;
  // Never called by the library; the plug-in gives it its own meaning.
  virtual void PlugInReserved() = 0;
  virtual void Release() = 0;
  virtual void AddRef() = 0;
  virtual unsigned char IsUpToDate() const;
  virtual unsigned char IsAttachedToModel() const;
  virtual HRESULT SetUpToDate(unsigned char iUpToDate);
  virtual HRESULT SetAttachedToModel(unsigned char iAttached, KOVOxaModelDataRoot* iHolder,
                                     unsigned char iDeleting);
  virtual unsigned char IsNumberingDependant() const;

protected:
  explicit KOVOxaModelExternalData(int iWorkValue);
  // Sets the work value to -1.
  virtual ~KOVOxaModelExternalData();
  KOVOxaModelExternalData(const KOVOxaModelExternalData&) = delete;
  KOVOxaModelExternalData& operator=(const KOVOxaModelExternalData&) = delete;

private:
  int _WorkValue;
};

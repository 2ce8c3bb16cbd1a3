/*
 * Carries one library failure from the place that detects it to the code that handles it. The
 * constructors take the type, the error id and at most one parameter; the object then travels by
 * raise, raise_ptr or ThrowSmartPtr, and the handler reads the values back through the GetAnalysis
 * accessors. The parameter kinds have separate fields, so the reader has to know from the error
 * type which one applies.
 */
#pragma once
// The library's error object: a platform error carrying the library's error type, an error id
// (4 for instantiated errors, 3 for published warnings) and one parameter (number, text or
// string). Its message id is "ERR_KOVAnalysisBase_<type>" in the catalog "KOVOxaAnalysisErrors".
#include "KOVError.h"
#include "KOVOxaErrorType.h"
#include "KOVString.h"
#include "KOVZynKernelExport.h"

class KOVZYN_EXPORT KOVOxaAnalysisErrors : public KOVError {
public:
  class KOVZYN_EXPORT ThrowSmartPtr : public KOVError::ThrowSmartPtr {
  public:
    explicit ThrowSmartPtr(KOVOxaAnalysisErrors* iError) : KOVError::ThrowSmartPtr(iError) {}
    ThrowSmartPtr(const ThrowSmartPtr& iOther) = default;
  };

  KOVOxaAnalysisErrors(const KOVOxaAnalysisErrors& iOther);
  explicit KOVOxaAnalysisErrors(unsigned int iId);
  KOVOxaAnalysisErrors(unsigned int iId, const char* iMsgId, const char* iMsgCatalog);
  KOVOxaAnalysisErrors(const char* iMsgId, const char* iMsgCatalog);
  KOVOxaAnalysisErrors(KOVOxaErrorType iType, int iParameterId, int iErrorId, const char* iMsgId,
                       const char* iMsgCatalog);
  KOVOxaAnalysisErrors(KOVOxaErrorType iType, int iErrorId, const char* iMsgId,
                       const char* iMsgCatalog);
  // The type of the second argument picks the parameter kind. A string literal lands here rather
  // than in the KOVString overload, because it needs no class conversion; a literal 0 selects the
  // number overload, so a null text must be passed as nullptr or as a typed pointer.
  KOVOxaAnalysisErrors(KOVOxaErrorType iType, const char* iText, int iErrorId, const char* iMsgId,
                       const char* iMsgCatalog);
  KOVOxaAnalysisErrors(KOVOxaErrorType iType, KOVString iParameter, int iErrorId,
                       const char* iMsgId, const char* iMsgCatalog);
  ~KOVOxaAnalysisErrors() override;
  KOVOxaAnalysisErrors& operator=(const KOVOxaAnalysisErrors& iOther);

  const KOVMetaClass* GetMetaObject() const override;
  const char* IsA() const override;
  int IsAKindOf(const char* iClassName) const override;

  KOVError* CloneSelf() override;
  [[noreturn]] void raise() override;
  // Throws this object's address with a reference added: the catcher releases it.
  [[noreturn]] void raise_ptr() override;
  void GetErrorTable(unsigned int* oLength, const KOVErrDsc** oTable) override;

  int GetAnalysisErrorId() const { return _ErrorId; }
  KOVOxaErrorType GetAnalysisErrorType() const { return _Type; }
  // Hands out the stored pointer, not a copy: it must not be used after the error object is gone.
  const char* GetAnalysisParameterChar() const { return _ParameterText; }
  int GetAnalysisParameterId() const { return _ParameterId; }
  KOVString GetAnalysisParameterString() const { return _ParameterString; }

  KOVOxaAnalysisErrors* Setup(const char* iSource, int iLine);
  // Adds no reference, so the result is good only as long as the object.
  KOVOxaAnalysisErrors* Self() { return this; }

  static const KOVMetaClass* MetaObject();
  static const IID& ClassId();
  static const char* ClassName();
  static KOVBaseUnknown* CreateItself() { return nullptr; }

  static const KOVErrDsc errorTable[1];
  static const unsigned int errorTableLength;

private:
  int _ErrorId = 0;
  KOVOxaErrorType _Type = KOVOxaErrorTypeOK;
  int _ParameterId = 0;
  char* _ParameterText = nullptr;
  KOVString _ParameterString;
};

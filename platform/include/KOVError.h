#pragma once
// The platform error class and the process-wide last error.
// KOVGetLastError returns the last error with a reference added (the caller releases it) and
// does not clear it; KOVSetLastError takes its own reference and releases the previous one;
// KOVClearLastError drops it (for hosts and tests). Throw sets the source context and raises
// the error: raise() throws a KOVError::ThrowSmartPtr, which holds a reference.
#include "KOVBaseUnknown.h"
#include "KOVPlatformExport.h"
#include "KOVString.h"

struct KOVErrDsc {
  unsigned int Id;
  const char* MsgId;
};

class KOVPLATFORM_EXPORT KOVError : public KOVBaseUnknown {
public:
  class KOVPLATFORM_EXPORT ThrowSmartPtr {
  public:
    explicit ThrowSmartPtr(KOVError* iError);
    ThrowSmartPtr(const ThrowSmartPtr& iOther);
    ThrowSmartPtr& operator=(const ThrowSmartPtr& iOther);
    virtual ~ThrowSmartPtr();
    KOVError* operator->() const { return _Error; }
    KOVError* Get() const { return _Error; }

  private:
    KOVError* _Error;
  };

  KOVError();
  explicit KOVError(unsigned int iId);
  KOVError(unsigned int iId, const char* iMsgId, const char* iMsgCatalog);
  KOVError(const char* iMsgId, const char* iMsgCatalog);
  KOVError(const KOVError& iOther);
  KOVError& operator=(const KOVError& iOther);
  ~KOVError() override;

  const KOVMetaClass* GetMetaObject() const override;
  const char* IsA() const override;
  int IsAKindOf(const char* iClassName) const override;
  static const KOVMetaClass* MetaObject();

  virtual unsigned int GetId() const { return _Id; }
  virtual const char* GetMsgId() const { return _MsgId.CastToCharPtr(); }
  virtual const char* GetMsgCatalog() const { return _MsgCatalog.CastToCharPtr(); }
  virtual const char* GetSourceFileName() const { return _SourceFile.CastToCharPtr(); }
  virtual void SetSourceFileName(const char* iFile) { _SourceFile = iFile; }
  virtual int GetSourceLineNumber() const { return _SourceLine; }
  virtual void SetSourceLineNumber(int iLine) { _SourceLine = iLine; }
  // The catalog text of the message id, or empty.
  virtual KOVUnicodeString GetMessageText() const;
  virtual KOVUnicodeString GetNLSMessage() const { return GetMessageText(); }
  virtual void SetNLSParameters(int, const KOVUnicodeString*) {}
  virtual void SetSourceContext(const char* iFile, int iLine) {
    _SourceFile = iFile;
    _SourceLine = iLine;
  }
  virtual HRESULT GetReturnCode() const { return _ReturnCode; }
  virtual void SetReturnCode(HRESULT iCode) { _ReturnCode = iCode; }
  virtual int GetInformationOnErrorType() const { return _InformationType; }
  virtual void SetInformationOnErrorType(int iType) { _InformationType = iType; }

  virtual KOVError* CloneSelf();
  [[noreturn]] virtual void raise();
  [[noreturn]] virtual void raise_ptr();
  virtual void GetErrorTable(unsigned int* oLength, const KOVErrDsc** oTable);

  KOVError* Setup(const char* iSource, int iLine);

  static KOVError* KOVGetLastError(HRESULT iCode, void* iReserved);
  static void KOVSetLastError(KOVError* iError, void* iReserved);
  static void KOVClearLastError();
  [[noreturn]] static void Throw(KOVError* iError, const char* iFile, int iLine);

protected:
  virtual void OnBeforeThrow() {}

private:
  unsigned int _Id;
  KOVString _MsgId;
  KOVString _MsgCatalog;
  KOVString _SourceFile;
  int _SourceLine;
  HRESULT _ReturnCode;
  int _InformationType;
};

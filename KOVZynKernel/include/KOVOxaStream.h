#pragma once
// The typed binary stream through which every value of a model stream is written and read.
//
// Values are written in the writer's own byte order, as they lie in memory, with no padding and
// no type tags: 1 byte for char and unsigned char, 2 for short, 4 for int, unsigned int, float
// and every enumeration, 8 for double and KOVMathComplexf (two 4-byte parts), 16 for
// KOVMathComplex (two 8-byte parts). Arrays are their values back to back, with no count.
// Write(const char*, 0) writes a string with its NUL; Read(const char*&) reads up to and
// including the first NUL and hands out storage of the stream.
//
// The conversion flag makes every later read reverse the bytes of each element read (each part
// of a complex value separately); writes never consult it. Character data is never reversed.
//
// Every Read and Write returns S_OK, or E_FAIL with the cause in the error record.
#include "KOVMathComplex.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

#include "KOVOxaEnumerations.h"

// Kinds of entity, offered to client code through the stream's overloads; the library itself
// neither writes nor reads them.
enum KOVOxaEntityType : int {
  KOVOxaEntityTypeNode = 0,
  KOVOxaEntityTypeElement = 1,
  KOVOxaEntityTypeGeometry = 2,
  KOVOxaEntityTypePreprocessorEntity = 3,
  KOVOxaEntityTypeSet = 4,
  KOVOxaEntityTypeLast = 5
};

// The value kinds in the order of the stream's operations. The enumerations come in two groups,
// each listed from its last member to its first.
#define KOVOXA_STREAM_SECOND_ENUMERATIONS(X)                                                       \
  X(KOVOxaValuesDistributionMode)                                                                  \
  X(KOVOxaEntityType)                                                                              \
  X(KOVOxaMeshType)                                                                                \
  X(KOVOxaWallType)                                                                                \
  X(KOVOxaBendingType)                                                                             \
  X(KOVOxaComponent)                                                                               \
  X(KOVOxaApplyQualifier)
#define KOVOXA_STREAM_FIRST_ENUMERATIONS(X)                                                        \
  X(KOVOxaSubType)                                                                                 \
  X(KOVOxaAggregationMode)                                                                         \
  X(KOVOxaSpaceVectorType)                                                                         \
  X(KOVOxaSpace3DType)                                                                             \
  X(KOVOxaSpace2DType)                                                                             \
  X(KOVOxaSpace1DType)                                                                             \
  X(KOVOxaRefFrameType)                                                                            \
  X(KOVOxaRefFrame)                                                                                \
  X(KOVOxaCheckType)                                                                               \
  X(KOVOxaCompareType)                                                                             \
  X(KOVOxaStatus)                                                                                  \
  X(KOVOxaDataType)                                                                                \
  X(KOVOxaDof)                                                                                     \
  X(KOVOxaPosition)                                                                                \
  X(KOVOxaListType)                                                                                \
  X(KOVOxaMathType)                                                                                \
  X(KOVOxaValue)
#define KOVOXA_STREAM_COMPLEXES(X) X(KOVMathComplex) X(KOVMathComplexf)
#define KOVOXA_STREAM_NUMBERS(X)                                                                   \
  X(double) X(float) X(unsigned int) X(int) X(unsigned short) X(short) X(unsigned char) X(char)
#define KOVOXA_STREAM_ALL_KINDS(X)                                                                 \
  KOVOXA_STREAM_SECOND_ENUMERATIONS(X)                                                             \
  KOVOXA_STREAM_COMPLEXES(X) KOVOXA_STREAM_FIRST_ENUMERATIONS(X) KOVOXA_STREAM_NUMBERS(X)

#define KOVOXA_STREAM_PURE_READ(T)                                                                 \
  virtual HRESULT Read(T* oValues, unsigned int iNumber) = 0;                                      \
  virtual HRESULT Read(T& oValue) = 0;
#define KOVOXA_STREAM_PURE_WRITE(T)                                                                \
  virtual HRESULT Write(const T* iValues, unsigned int iNumber) = 0;                               \
  virtual HRESULT Write(T iValue) = 0;
#define KOVOXA_STREAM_OVERRIDE_READ(T)                                                             \
  HRESULT Read(T* oValues, unsigned int iNumber) override;                                         \
  HRESULT Read(T& oValue) override;
#define KOVOXA_STREAM_OVERRIDE_WRITE(T)                                                            \
  HRESULT Write(const T* iValues, unsigned int iNumber) override;                                  \
  HRESULT Write(T iValue) override;

// Declares every Read and Write of the stream as an override, for an implementation's class.
#define KOVOXA_STREAM_DECLARE_OVERRIDES                                                            \
  KOVOXA_STREAM_ALL_KINDS(KOVOXA_STREAM_OVERRIDE_READ)                                             \
  HRESULT Read(const char*& oValues) override;                                                     \
  KOVOXA_STREAM_ALL_KINDS(KOVOXA_STREAM_OVERRIDE_WRITE)

class KOVZYN_EXPORT KOVOxaStream {
public:
  KOVOxaStream() : _Conversion(0) {}
  virtual ~KOVOxaStream() { _Conversion = 0; }
  KOVOxaStream(const KOVOxaStream&) = delete;
  KOVOxaStream& operator=(const KOVOxaStream&) = delete;

  unsigned char GetConversion() const { return _Conversion; }
  void SetConversion(unsigned char iConversion) { _Conversion = iConversion; }

  // Buffer operations of the in-memory implementation; elsewhere they do nothing and succeed.
  virtual unsigned int GetSize() const { return 0; }
  virtual HRESULT SetSize(unsigned int) { return S_OK; }
  virtual char* GetBuffer() { return nullptr; }
  virtual HRESULT SetBuffer(char*) { return S_OK; }
  virtual unsigned int GetPosition() const { return 0; }
  virtual HRESULT SetPosition(unsigned int) { return S_OK; }
  virtual HRESULT Clear() { return S_OK; }

  KOVOXA_STREAM_ALL_KINDS(KOVOXA_STREAM_PURE_READ)
  // Reads a string up to its NUL; oValues must be null on entry.
  virtual HRESULT Read(const char*& oValues) = 0;
  KOVOXA_STREAM_ALL_KINDS(KOVOXA_STREAM_PURE_WRITE)

  // The number of bytes that reads can still give. E_NOTIMPL, with nothing recorded, when the
  // stream cannot tell; readers then bound what they allocate by reading in chunks. Declared
  // after every Read and Write so that the slots of the typed operations keep their order.
  virtual HRESULT GetRemaining(unsigned long long& oRemaining) {
    oRemaining = 0;
    return E_NOTIMPL;
  }

protected:
  unsigned char _Conversion;
};

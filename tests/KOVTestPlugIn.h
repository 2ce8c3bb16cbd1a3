#pragma once
// A plug-in of external data as the tests load it: collectors and expressions that carry a label
// and a few numbers, stream them in their own format, and count how many are alive so that a
// test sees every object given back. Registered under the library's late type
// "ZynExternalDataFactory" for the length of a KOVTestPlugIn scope.
//
// Stored format of one object: int n (0 to 64), n ints, the label as a string.
#include "KOVIZynExternalDataFactories.h"
#include "KOVObject.h"
#include "KOVOxaModelExternalData.h"
#include "KOVOxaStream.h"

#include <string>
#include <utility>
#include <vector>

class KOVTestPlugInData : public KOVOxaModelExternalData {
public:
  static constexpr int kMaxValues = 64;

  explicit KOVTestPlugInData(std::string iLabel = "", std::vector<int> iValues = {})
      : KOVOxaModelExternalData(0), Label(std::move(iLabel)), Values(std::move(iValues)) {
    ++s_Live;
  }

  unsigned char IsStreamable() const override { return Streamable; }
  HRESULT SetStreamable(unsigned char iStreamable) override {
    Streamable = iStreamable;
    return S_OK;
  }
  HRESULT Stream(KOVOxaStream& ioStream, int) override {
    const int count = (int)Values.size();
    if (FAILED(ioStream.Write(count)) ||
        (count && FAILED(ioStream.Write(Values.data(), (unsigned)count))))
      return E_FAIL;
    return ioStream.Write(Label.c_str(), 0);
  }
  HRESULT UnStream(KOVOxaStream& ioStream, int, const KOVOxaModelFieldModel*) override {
    int count = 0;
    if (FAILED(ioStream.Read(count)) || count < 0 || count > kMaxValues)
      return E_FAIL;
    Values.assign((size_t)count, 0);
    if (count && FAILED(ioStream.Read(Values.data(), (unsigned)count)))
      return E_FAIL;
    const char* label = nullptr;
    if (FAILED(ioStream.Read(label)))
      return E_FAIL;
    Label = label ? label : "";
    return S_OK;
  }
  void SetObsolete(unsigned char iObsolete) override { Obsolete += iObsolete; }
  void PlugInReserved() override {}
  void AddRef() override { ++References; }
  void Release() override {
    if (--References == 0)
      delete this;
  }

  // "label: 1 2 3", what a comparison of two models checks of an object.
  static std::string Content(KOVOxaModelExternalData* iObject) {
    auto* data = dynamic_cast<KOVTestPlugInData*>(iObject);
    if (!data)
      return "a foreign object";
    std::string text = data->Label + ":";
    for (int v : data->Values)
      text += " " + std::to_string(v);
    return text;
  }

  std::string Label;
  std::vector<int> Values;
  unsigned char Streamable = 1;
  int Obsolete = 0;
  int References = 1;
  static inline int s_Live = 0;

private:
  ~KOVTestPlugInData() override { --s_Live; }
};

class KOVTestPlugInFactory : public KOVIZynCollectorFactory, public KOVIZynExpressionFactory {
public:
  HRESULT CreateCharacCollector(KOVOxaModelExternalData*& oData) override {
    oData = new KOVTestPlugInData();
    return S_OK;
  }
  HRESULT CreateIExpression(KOVOxaModelExternalData*& oData) override {
    oData = new KOVTestPlugInData();
    return S_OK;
  }
  static KOVBaseUnknown* NewCollectorFactory() {
    return static_cast<KOVIZynCollectorFactory*>(new KOVTestPlugInFactory());
  }
  static KOVBaseUnknown* NewExpressionFactory() {
    return static_cast<KOVIZynExpressionFactory*>(new KOVTestPlugInFactory());
  }
};

// Registers the late type's two factory interfaces (null constructors take them away).
inline void KOVTestRegisterPlugIn(KOVOMCreator iCollectors, KOVOMCreator iExpressions) {
  KOVObject::RegisterLateTypeInterface("ZynExternalDataFactory", IID_KOVIZynCollectorFactory,
                                       iCollectors);
  KOVObject::RegisterLateTypeInterface("ZynExternalDataFactory", IID_KOVIZynExpressionFactory,
                                       iExpressions);
}

// The plug-in loaded for the scope.
class KOVTestPlugIn {
public:
  KOVTestPlugIn() {
    KOVTestRegisterPlugIn(KOVTestPlugInFactory::NewCollectorFactory,
                          KOVTestPlugInFactory::NewExpressionFactory);
  }
  ~KOVTestPlugIn() { KOVTestRegisterPlugIn(nullptr, nullptr); }
  KOVTestPlugIn(const KOVTestPlugIn&) = delete;
  KOVTestPlugIn& operator=(const KOVTestPlugIn&) = delete;
};

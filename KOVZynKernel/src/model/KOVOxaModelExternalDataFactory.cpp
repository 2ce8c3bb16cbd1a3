// The creation of collectors and expressions by the plug-ins' factories, reached through the
// object modeler's late type "ZynExternalDataFactory".
#include "KOVOxaModelExternalDataFactory.h"

#include "KOVIZynExternalDataFactories.h"
#include "KOVObject.h"
#include "KOVOxaErrorMacros.h"

#include <new>

// Obtains a plug-in factory by interface ID and lets it fill the caller's pointer. The two public
// creators differ only in the ID, the error texts and the factory type, which selects the matching
// Create overload inside CreateThrough. The late-typed object and the factory interface are
// temporary: both are released on success and on failure, and only the created data reaches the
// caller.
const IID IID_KOVIZynCollectorFactory = {
    0x3c71a0e4, 0x5d2b, 0x4f18, {0x8a, 0x61, 0x0c, 0x2e, 0x94, 0x17, 0xb3, 0x50}};
const IID IID_KOVIZynExpressionFactory = {
    0x3c71a0e5, 0x5d2b, 0x4f18, {0x8a, 0x61, 0x0c, 0x2e, 0x94, 0x17, 0xb3, 0x51}};

namespace {
const char s_LateTypeName[] = "ZynExternalDataFactory";

// The creation operation of each factory interface under one name.
HRESULT Create(KOVIZynCollectorFactory* iFactory, KOVOxaModelExternalData*& oData) {
  return iFactory->CreateCharacCollector(oData);
}
HRESULT Create(KOVIZynExpressionFactory* iFactory, KOVOxaModelExternalData*& oData) {
  return iFactory->CreateIExpression(oData);
}

// The steps both creators share: the late-typed object, its factory interface, the creation.
template <class Factory>
HRESULT CreateThrough(const IID& iIID, const char* iOutputText, const char* iFactoryText,
                      KOVOxaModelExternalData*& oData) {
  KOVOXA_GUARD;
  KOVObject* myKOVObjectPtr = nullptr;
  Factory* aFactoryPtr = nullptr;
  {
    // The output pointer must be null on entry, so that a datum the caller already holds is not
    // overwritten.
    KOVOXA_CHECK(oData != nullptr, KOVOxaErrorTypeINVALID_CONDITION, iOutputText);
    myKOVObjectPtr = new (std::nothrow) KOVObject(s_LateTypeName, nullptr);
    KOVOXA_CHECK(!myKOVObjectPtr, KOVOxaErrorTypeBAD_ALLOCATION,
                 "myKOVObjectPtr = new KOVObject(\"ZynExternalDataFactory\")");
    KOVOXA_CALL(myKOVObjectPtr->QueryInterface(iIID, (void**)&aFactoryPtr));
    // The interface obtained above carries its own reference, so the object can go now. Nulling
    // the pointer keeps the exit block from releasing it a second time.
    myKOVObjectPtr->Release();
    myKOVObjectPtr = nullptr;
    KOVOXA_CHECK(!aFactoryPtr, KOVOxaErrorTypeNULL_POINTER, iFactoryText);
    KOVOXA_CALL(Create(aFactoryPtr, oData));
    aFactoryPtr->Release();
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (myKOVObjectPtr)
    myKOVObjectPtr->Release();
  // Reached with a factory still held when the creation itself failed.
  if (aFactoryPtr)
    aFactoryPtr->Release();
  KOVOXA_EXIT_END
  return E_FAIL;
}

} // namespace

HRESULT
KOVOxaModelExternalDataFactory::CreateCharacCollector(KOVOxaModelExternalData*& oCharacCollector) {
  return CreateThrough<KOVIZynCollectorFactory>(IID_KOVIZynCollectorFactory, "oCharacCollector",
                                                "myCollectorFactoryPtr", oCharacCollector);
}

HRESULT KOVOxaModelExternalDataFactory::CreateIExpression(KOVOxaModelExternalData*& oIExpression) {
  return CreateThrough<KOVIZynExpressionFactory>(IID_KOVIZynExpressionFactory, "oIExpression",
                                                 "myExpressionFactoryPtr", oIExpression);
}

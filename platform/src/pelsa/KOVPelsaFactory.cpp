// The factory of the SAX2 services and its entry point.
#include "KOVIXMLSAX2Factory.h"

#include "KOVPelsaInputSource.h"
#include "KOVPelsaReader.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <new>

const CLSID CLSID_XML4C5_SAX = {
    0x4b4f5658, 0x5341, 0x5832, {0x58, 0x4d, 0x4c, 0x34, 0x43, 0x35, 0x00, 0x01}};

namespace {

// The XML library is set up once per process and kept until it exits.
bool InitializeXmlLibrary() {
  // The lambda runs on the first call only, and threads arriving meanwhile wait for its result. A
  // failure is kept as well: once this is false, later calls return false without trying again.
  static const bool initialized = [] {
    try {
      xercesc::XMLPlatformUtils::Initialize();
      return true;
    } catch (...) {
      return false;
    }
  }();
  return initialized;
}

class Factory : public KOVIXMLSAX2Factory {
public:
  HRESULT CreateXMLReader(KOVISAXXMLReader_var& oReader) override {
    // Success here says nothing about the parser: the reader makes that when first needed, so a
    // refusal by the library shows up in Parse or LoadSchema instead.
    KOVPelsaReader* reader = KOVPelsaReader::Create();
    if (!reader)
      return E_FAIL;
    oReader.Attach(reader);
    return S_OK;
  }
  HRESULT CreateInputSourceFromFile(const KOVUnicodeString& iPath,
                                    const KOVUnicodeString& iSystemId,
                                    KOVISAXInputSource_var& oSource) override {
    return HandOut(KOVPelsaInputSource::FromFile(iPath, iSystemId), oSource);
  }
  HRESULT CreateInputSourceFromString(const KOVUnicodeString& iText,
                                      const KOVUnicodeString& iSystemId,
                                      KOVISAXInputSource_var& oSource) override {
    return HandOut(KOVPelsaInputSource::FromText(iText, iSystemId), oSource);
  }

private:
  // Common end of both source creators: a null source, as FromFile gives for a null path, becomes
  // E_FAIL and leaves oSource untouched.
  static HRESULT HandOut(KOVPelsaInputSource* iSource, KOVISAXInputSource_var& oSource) {
    if (!iSource)
      return E_FAIL;
    oSource.Attach(iSource);
    return S_OK;
  }
};

} // namespace

HRESULT CreateKOVIXMLSAX2Factory(KOVIXMLSAX2Factory_var& oFactory, const CLSID& iClassId) {
  // The identifier is compared first, so a request for another class fails without setting up the
  // XML library.
  if (iClassId != CLSID_XML4C5_SAX || !InitializeXmlLibrary())
    return E_FAIL;
  Factory* factory = new (std::nothrow) Factory();
  if (!factory)
    return E_FAIL;
  oFactory.Attach(factory);
  return S_OK;
}

/*
 * Forwards each call unchanged to a static look-up of the factory and hands back its HRESULT or
 * reference, so the tests run the real search code. The class holds no state of its own; results
 * come back through the directory argument.
 */
#pragma once
// Opens the private look-ups of the rules factory to the tests.
#include "KOVOxaPhysicalDescriptionFactory.h"

class KOVOxaPhysicalDescriptionFactoryTestAccess {
public:
  using Factory = KOVOxaPhysicalDescriptionFactory;
  using String = KOVUnicodeString;
  // The two flags arrive as int and are narrowed to unsigned char, so 256 would read as 0; pass 0
  // or 1.
  static HRESULT Search(const String& iRelativePath, String& oDirectory, int iTrace,
                        int iWholeEntry) {
    return Factory::FindOfficialRTVDirectory(iRelativePath, oDirectory, (unsigned char)iTrace,
                                             (unsigned char)iWholeEntry);
  }
  static HRESULT File(int iVersion, const String& iName, String& oDirectory) {
    return Factory::FindPhysicalDescriptionFile(iVersion, iName, oDirectory);
  }
  static HRESULT Hasher(int iVersion, const String& iName, String& oDirectory) {
    return Factory::FindPhysicalDescriptionHasher(iVersion, iName, oDirectory);
  }
  static HRESULT Schema(int iVersion, const String& iName, String& oDirectory) {
    return Factory::FindPhysicalDescriptionSchema(iVersion, iName, oDirectory);
  }
  static HRESULT Schema(int iVersion, const String& iName, const String& iPreferred,
                        String& oDirectory) {
    return Factory::FindPhysicalDescriptionSchema(iVersion, iName, iPreferred, oDirectory);
  }
  static HRESULT Html(int iVersion, const String& iName, String& oDirectory) {
    return Factory::FindPhysicalDescriptionHTLMRep(iVersion, iName, oDirectory);
  }
  static HRESULT Catalog(const String& iName, String& oDirectory) {
    return Factory::FindPhysicalDescriptionMsgCatalog(iName, oDirectory);
  }
  // Passes the factory's reference on without a copy, which lets a test compare the addresses of
  // two results.
  static const String& XSDName(const String& iName) { return Factory::GetXSDName(iName); }
};

// Base name of a rules set and the writing of the files of a rules export.
#include "KOVOxaRulesOutputFiles.h"

#include "KOVEnv.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVReplaceFile.h"

#include <memory>

HRESULT
KOVOxaRulesSetBaseName(const KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory,
                       std::string& oBaseName) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iPhysicalDescriptionDirectory, KOVOxaErrorTypeNULL_POINTER,
                 "iPhysicalDescriptionDirectory");
    const std::string name = iPhysicalDescriptionDirectory->GetPhysicalDescriptionName();
    KOVOXA_CHECK(name.empty(), KOVOxaErrorTypeINVALID_CONDITION,
                 "PhysicalDescriptionDirectoryName.GetLengthInChar() == 0");
    KOVOXA_CHECK(!KOVIsPlainFileName(name.c_str()), KOVOxaErrorTypeINVALID_CONDITION,
                 "!KOVIsPlainFileName(PhysicalDescriptionDirectoryName)");
    oBaseName = name.substr(0, name.find('.'));
    KOVOXA_CHECK(oBaseName.empty(), KOVOxaErrorTypeINVALID_CONDITION,
                 "!KOVIsPlainFileName(PhysicalDescriptionDirectoryName)");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaWriteRulesOutputFiles(const KOVOxaRulesOutputFile* iFiles, int iCount,
                                    const int* iWriteOrder) {
  KOVOXA_GUARD;
  // The destructor abandons every file not renamed yet, on every way out.
  std::unique_ptr<KOVReplaceFile[]> files(new KOVReplaceFile[iCount]);
  {
    for (int i = 0; i < iCount; ++i)
      KOVOXA_CHECK(files[i].Open(iFiles[i].Path.c_str()) != 0, KOVOxaErrorTypeERROR_IN_OPEN_FILE,
                   iFiles[i].Path.c_str());
    for (int k = 0; k < iCount; ++k) {
      const int i = iWriteOrder ? iWriteOrder[k] : k;
      KOVOXA_CHECK(files[i].Write(iFiles[i].Text.data(), iFiles[i].Text.size()) != 0 ||
                       files[i].Flush() != 0,
                   KOVOxaErrorTypeERROR_IN_FILE_WRITE, iFiles[i].Path.c_str());
    }
    for (int i = 0; i < iCount; ++i)
      KOVOXA_CHECK(files[i].Commit() != 0, KOVOxaErrorTypeERROR_IN_CLOSE_FILE,
                   iFiles[i].Path.c_str());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

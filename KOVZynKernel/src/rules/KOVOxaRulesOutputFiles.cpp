// Base name of a rules set and the writing of the files of a rules export.
#include "rules/KOVOxaRulesOutputFiles.h"

#include "KOVEnv.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "rules/KOVOxaPlainName.h"
#include "KOVRawFile.h"

#include <memory>
#include <vector>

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
    oBaseName = name.substr(0, name.find('.'));
    KOVOXA_CHECK(!KOVOxaIsPlainName(name) || !KOVOxaIsPlainName(oBaseName),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!IsPlainName(PhysicalDescriptionDirectoryName)");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaMakeOutputDirectory(const std::string& iDirectory) {
  KOVOXA_GUARD;
  {
    if (!KOVIsDirectory(iDirectory.c_str()))
      KOVOXA_CHECK(KOVCreateDirectory(iDirectory.c_str()) != 0, KOVOxaErrorTypeERROR_IN_OPEN_FILE,
                   iDirectory.c_str());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaWriteRulesOutputFiles(const KOVOxaRulesOutputFile* iFiles, int iCount,
                                    const int* iWriteOrder) {
  KOVOXA_GUARD;
  // Every file not renamed yet is abandoned, on every way out. Each file is put in place as
  // soon as it is written whole: after a failure the files written so far are complete and new,
  // the others keep their old contents.
  std::vector<std::unique_ptr<KOVReplacingFile>> files;
  {
    for (int i = 0; i < iCount; ++i) {
      // The permissions of a file opened for writing, not those of a private temporary.
      files.emplace_back(new KOVReplacingFile(iFiles[i].Path.c_str(), 0666));
      KOVOXA_CHECK(files[i]->Begin() < 0, KOVOxaErrorTypeERROR_IN_OPEN_FILE,
                   iFiles[i].Path.c_str());
    }
    for (int k = 0; k < iCount; ++k) {
      const int i = iWriteOrder ? iWriteOrder[k] : k;
      KOVOXA_CHECK(files[i]->Write(iFiles[i].Text.data(), iFiles[i].Text.size()) != 0 ||
                       files[i]->Flush() != 0,
                   KOVOxaErrorTypeERROR_IN_FILE_WRITE, iFiles[i].Path.c_str());
      KOVOXA_CHECK(files[i]->Commit() != 0, KOVOxaErrorTypeERROR_IN_CLOSE_FILE,
                   iFiles[i].Path.c_str());
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

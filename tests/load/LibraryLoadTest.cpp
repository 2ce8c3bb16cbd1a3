// The library loaded and unloaded at run time as a host does it: its load-time objects are made
// on dlopen, it works at once, and dlclose destroys them and takes the library out of the
// process, so that a second load starts fresh. The platform stays loaded throughout, as in a
// host: what the library registered in it must not outlive the unload.
#include "KOVOMModule.h"
#include "KOVOxaEnumerations.h"
#include "KOVOxaErrorType.h"
#include "KOVStatus.h"
#include "KOVString.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace {

// The library's entry points, found by their symbol names as a host without its import
// library would.
using LoadedFn = int (*)();
using DisplayErrorFn = int (*)(int);
using TranslatedTextFn = void (*)(KOVOxaValue, KOVUnicodeString&);
using EnglishTextFn = const char* (*)(KOVOxaValue);
using ComponentFromNumbersFn = HRESULT (*)(KOVOxaMathType, int, int, int*, KOVOxaComponent&);
using LastErrorFn = KOVOxaErrorType (*)(const char**, int* const, const char**);

template <class T> T Entry(void* iLibrary, const char* iSymbol) {
  void* entry = dlsym(iLibrary, iSymbol);
  EXPECT_NE(nullptr, entry) << iSymbol;
  return reinterpret_cast<T>(entry);
}

std::string LibraryPath() {
  char resolved[PATH_MAX];
  return realpath(KOV_KERNEL_LIBRARY, resolved) ? resolved : KOV_KERNEL_LIBRARY;
}

bool IsMapped(const std::string& iPath) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find(iPath) != std::string::npos;
}

// The late types the library registers in the platform's dictionary while it is loaded.
void ExpectLateTypes(bool iRegistered) {
  for (auto [implementation, interface] :
       {std::pair<const char*, const char*>{"KOVOxaPhysicalDescriptionContentHandler",
                                            "KOVISAXContentHandler"},
        {"KOVOxaPhysicalDescriptionErrorHandler", "KOVISAXErrorHandler"}}) {
    EXPECT_EQ(iRegistered, KOVOMModule::Lookup(implementation, interface) != nullptr)
        << implementation;
  }
}

// One load, use and unload; the first call of each load finds the library as it was made.
void LoadUseUnload() {
  const std::string path = LibraryPath();
  ASSERT_FALSE(IsMapped(path));
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, library) << dlerror();
  EXPECT_TRUE(IsMapped(path));
  ExpectLateTypes(true);
  EXPECT_EQ(1, Entry<LoadedFn>(library, "KOVZynKernelLoaded")());
  // The first failure after loading is recorded in a record that the traces already serve.
  KOVOxaComponent mask = KOVOxaComponentNone;
  auto fromNumbers = Entry<ComponentFromNumbersFn>(
      library, "_ZN23KOVOxaComponentServices26KOVOxaComponentFromNumbersE14KOVOxaMathTypeiiPiR15"
               "KOVOxaComponent");
  EXPECT_EQ(E_FAIL, fromNumbers(KOVOxaMathTypeScalar, 7, 1, nullptr, mask));
  EXPECT_EQ(
      6, Entry<LastErrorFn>(library, "_Z18KOVOxaGetLastErrorPPKcPiS1_")(nullptr, nullptr, nullptr));
  // The error display starts on in every load; switching it off here must not outlive the load.
  auto displayError = Entry<DisplayErrorFn>(library, "_Z18KOVOxaDisplayErrori");
  EXPECT_EQ(1, displayError(0));
  // The translated texts are filled on first use and destroyed with the library.
  KOVUnicodeString text;
  Entry<TranslatedTextFn>(library, "_Z16KOVOxaEnumString11KOVOxaValueR16KOVUnicodeString")(
      KOVOxaValueNode, text);
  EXPECT_STREQ(Entry<EnglishTextFn>(library, "_Z16KOVOxaEnumString11KOVOxaValue")(KOVOxaValueNode),
               text.ConvertToChar());
  // Unloading reports nothing: no pool, list or model is left behind.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int closed = dlclose(library);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(0, closed);
  EXPECT_EQ(std::string::npos, out.find("leak")) << out;
  EXPECT_EQ(std::string::npos, err.find("leak")) << err;
  EXPECT_FALSE(IsMapped(path)) << "the library stays mapped after dlclose";
  // Its creators went with it.
  ExpectLateTypes(false);
}

TEST(LibraryLoad, LoadsAndUnloadsCleanlyTwice) {
  LoadUseUnload();
  LoadUseUnload();
}

} // namespace

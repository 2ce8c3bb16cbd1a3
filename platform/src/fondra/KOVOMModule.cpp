/*
 * Maps pairs of implementation and interface names to creator functions. A module adds its entries
 * while it lives, and CreateLateType calls the creator found or returns null.
 */
#include "KOVOMModule.h"

#include <map>
#include <string>
#include <utility>

namespace {
std::map<std::pair<std::string, std::string>, KOVOMCreator>& Dictionary() {
  // Never destroyed, so modules with static lifetime can still remove their entries at process
  // exit.
  static auto* dictionary = new std::map<std::pair<std::string, std::string>, KOVOMCreator>();
  return *dictionary;
}
} // namespace

KOVOMModule::KOVOMModule(const char* iLibraryName, const KOVOMRegistration* iEntries, int iCount)
    : _Library(iLibraryName), _Entries(iEntries), _Count(iCount) {
  // A later module replaces an earlier creator for the same pair. The entry table is read again on
  // destruction, so it must outlive the module.
  for (int i = 0; i < _Count; ++i)
    Dictionary()[{iEntries[i].Implementation, iEntries[i].Interface}] = iEntries[i].Creator;
}

KOVOMModule::~KOVOMModule() {
  for (int i = 0; i < _Count; ++i) {
    auto it = Dictionary().find({_Entries[i].Implementation, _Entries[i].Interface});
    // An entry that another module has since replaced with a different creator is left in place.
    if (it != Dictionary().end() && it->second == _Entries[i].Creator)
      Dictionary().erase(it);
  }
}

KOVOMCreator KOVOMModule::Lookup(const char* iImplementation, const char* iInterface) {
  if (!iImplementation || !iInterface)
    return nullptr;
  auto it = Dictionary().find({iImplementation, iInterface});
  return it == Dictionary().end() ? nullptr : it->second;
}

KOVBaseUnknown* KOVOMModule::CreateLateType(const char* iImplementation, const char* iInterface) {
  KOVOMCreator creator = Lookup(iImplementation, iInterface);
  return creator ? creator() : nullptr;
}

// The process's cache of loaded schema grammars.
#include "KOVPelsaGrammarCache.h"

#include "KOVSysCRC32.h"

#include <deque>

namespace {
// A host loads one or two rules schemas; a few more are kept for tools that switch between sets.
constexpr size_t kEntries = 8;

std::deque<std::shared_ptr<const KOVPelsaGrammarCache::Entry>>& Entries() {
  static std::deque<std::shared_ptr<const KOVPelsaGrammarCache::Entry>> entries;
  return entries;
}

unsigned int Checksum(const std::string& iKey) {
  return KOVSysCRC32(iKey.data(), (unsigned long)iKey.size());
}
} // namespace

KOVPelsaGrammarCache::Entry::~Entry() {
  delete Spare; // before the pool it validates with
  delete Pool;
}

std::shared_ptr<const KOVPelsaGrammarCache::Entry>
KOVPelsaGrammarCache::Find(const std::string& iKey) {
  const unsigned int crc = Checksum(iKey);
  for (const auto& entry : Entries())
    if (entry->CRC == crc && entry->Key.size() == iKey.size() && entry->Key == iKey)
      return entry;
  return nullptr;
}

std::shared_ptr<const KOVPelsaGrammarCache::Entry>
KOVPelsaGrammarCache::Add(const std::string& iKey, xercesc::XMLGrammarPool* iPool) {
  auto entry = std::make_shared<Entry>();
  entry->Key = iKey;
  entry->CRC = Checksum(iKey);
  entry->Pool = iPool;
  iPool->lockPool();
  auto& entries = Entries();
  if (entries.size() >= kEntries)
    entries.pop_front(); // readers still using it hold it
  entries.push_back(entry);
  return entry;
}

#pragma once
// The schemas loaded in this process, kept so that loading the same schema again costs no
// grammar building: each entry holds one schema's grammar in a locked pool that any number of
// parsers validate with. An entry is found by its key's checksum and length, then compared byte
// for byte; only schemas that loaded cleanly are kept, and only the last few.
#include <xercesc/framework/XMLGrammarPool.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>

#include <memory>
#include <string>

class KOVPelsaGrammarCache {
public:
  struct Entry {
    ~Entry();
    std::string Key;
    unsigned int CRC = 0;
    xercesc::XMLGrammarPool* Pool = nullptr; // locked; owned
    // A parser that validates with Pool, left by a reader that is gone, for the next one to
    // take; owned, without handlers.
    mutable xercesc::SAX2XMLReader* Spare = nullptr;
  };

  // The entry of exactly this key, or null.
  static std::shared_ptr<const Entry> Find(const std::string& iKey);
  // Keeps iPool (which must hold the key's grammar and nothing else) under iKey, locking it;
  // the oldest entry goes when the cache is full. Returns the entry, which holds the pool.
  static std::shared_ptr<const Entry> Add(const std::string& iKey, xercesc::XMLGrammarPool* iPool);
};

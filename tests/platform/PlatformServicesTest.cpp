/*
 * Checks a range of small platform services, from hash table, checksum and message catalogs to
 * traces, error objects and module registration. Most tests build their own objects and stand
 * alone. Catalogs, the environment, the last error and registered modules are reached through
 * static or free functions and outlive a single call. For that reason the catalog tests load under
 * different names, and the last-error test clears what it set.
 */
#include "KOVEnv.h"
#include "KOVFatal.h"
#include "KOVError.h"
#include "KOVMsgCatalog.h"
#include "KOVOMModule.h"
#include "KOVRawCollint.h"
#include "KOVString.h"
#include "KOVSysCRC32.h"
#include "KOVSysSimpleHashTable.h"
#include "KOVTrace.h"
#include "KOVUuid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {
// Only seven hash values exist, so a thousand elements collide heavily and the table has to tell
// them apart by comparison.
unsigned int HashByValue(void* iElement) {
  return *static_cast<int*>(iElement) % 7u;
}
// Nonzero means equal, the reverse of strcmp. Equal values also hash alike, which a lookup through
// another pointer depends on.
int CompareByValue(void* iA, void* iB) {
  return *static_cast<int*>(iA) == *static_cast<int*>(iB);
}
} // namespace

TEST(SimpleHashTable, InsertLocateRemoveAndDenseEnumeration) {
  KOVSysSimpleHashTable table(0, HashByValue, CompareByValue);
  // The table hands back the very pointers it was given, so the elements must not move. The vector
  // gets its full size here and never grows.
  std::vector<int> values(1000);
  for (int i = 0; i < 1000; ++i) {
    values[i] = i;
    ASSERT_EQ(table.Insert(&values[i]), 1);
  }
  int duplicate = 500;
  // Same value at another address: the insert is refused, and Locate answers the pointer already
  // held, not the one passed in.
  EXPECT_EQ(table.Insert(&duplicate), -1);
  EXPECT_EQ(table.Locate(&duplicate), &values[500]);
  // InsertAndReturn answers the element held afterwards.
  EXPECT_EQ(table.InsertAndReturn(&duplicate), &values[500]);
  int fresh = 5000;
  EXPECT_EQ(table.InsertAndReturn(&fresh), &fresh);
  EXPECT_EQ(table.Remove(&fresh), &fresh);
  EXPECT_EQ(table.InsertAndReturn(nullptr), nullptr);
  EXPECT_EQ(table.Insert(nullptr), 0);
  // Removes 0, 3, ... 999, which is 334 elements.
  for (int i = 0; i < 1000; i += 3)
    ASSERT_EQ(table.Remove(&values[i]), &values[i]);
  EXPECT_EQ(table.Remove(&values[0]), nullptr);
  std::set<int> seen;
  // Every index below Size must give an element, even after removals, since the result is
  // dereferenced. The set then shows that none came up twice.
  for (int i = 0; i < table.Size(); ++i)
    seen.insert(*static_cast<int*>(table.Get(i)));
  EXPECT_EQ((int)seen.size(), table.Size());
  EXPECT_EQ(table.Size(), 1000 - 334);
  EXPECT_EQ(seen.count(0), 0u);
  EXPECT_EQ(seen.count(1), 1u);
  EXPECT_EQ(table.Get(table.Size()), nullptr);
  // Re-inserting after removals reuses the index without losing anything.
  for (int i = 0; i < 1000; i += 3)
    ASSERT_EQ(table.Insert(&values[i]), 1);
  EXPECT_EQ(table.Size(), 1000);
}

TEST(SimpleHashTable, PointerDefaultsCompareIdentity) {
  // Without callbacks the address is the key, so two ints both holding 1 are separate elements.
  KOVSysSimpleHashTable table;
  int a = 1, b = 1;
  EXPECT_EQ(table.Insert(&a), 1);
  EXPECT_EQ(table.Insert(&b), 1);
  EXPECT_EQ(table.Insert(&a), -1);
  EXPECT_EQ(table.Size(), 2);
}

TEST(Crc32, KnownValues) {
  // This is the standard check value of CRC-32 for these nine digits.
  EXPECT_EQ(KOVSysCRC32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(KOVSysCRC32("", 0), 0u);
}

TEST(MsgCatalog, ParsesEntriesAndComments) {
  const char text[] = "// header comment\n"
                      "ERR_A = \"First message\";\n"
                      "  ERR_B=\"Second \\\"quoted\\\"\"; // trailing\r\n";
  // The length leaves out the terminating null, and the result is the number of entries loaded.
  EXPECT_EQ(KOVMsgCatalog::LoadMsgCatalogFromText("TestCat", text, sizeof text - 1), 2);
  EXPECT_STREQ(KOVMsgCatalog::GetCatalogMsg("TestCat", "ERR_A").BuildMessage().CastToCharPtr(),
               "First message");
  EXPECT_STREQ(KOVMsgCatalog::GetCatalogMsg("TestCat", "ERR_B").BuildMessage().CastToCharPtr(),
               "Second \"quoted\"");
  EXPECT_TRUE(KOVMsgCatalog::GetCatalogMsg("TestCat", "ERR_C").IsEmpty());
}

TEST(MsgCatalog, LinesThatAreNotEntriesAreSkipped) {
  const char text[] = "<meta charset=\"UTF-8\"/>\n"
                      "KEY \"no equals\";\n"
                      "OPEN = \"unterminated;\n"
                      "AFTER = \"kept\"; // the entries around bad lines stay\n"
                      "TRAIL = \"x\"; junk\n"
                      "PATH = \"C:\\\\dir\";";
  // Only AFTER and PATH count. PATH has no newline after it and still loads, and its two
  // backslashes in the text become one.
  EXPECT_EQ(KOVMsgCatalog::LoadMsgCatalogFromText("Mixed", text, sizeof text - 1), 2);
  EXPECT_EQ(KOVMsgCatalog::GetCatalogMsg("Mixed", "AFTER").BuildMessage().Std(), "kept");
  EXPECT_EQ(KOVMsgCatalog::GetCatalogMsg("Mixed", "PATH").BuildMessage().Std(), "C:\\dir");
  for (const char* key : {"KEY", "OPEN", "TRAIL"})
    EXPECT_TRUE(KOVMsgCatalog::GetCatalogMsg("Mixed", key).IsEmpty()) << key;
}

TEST(MsgCatalog, FoundAlongReffilesPathFirstWins) {
  char first[] = "/tmp/kovcatXXXXXX";
  char second[] = "/tmp/kovcatXXXXXX";
  ASSERT_NE(mkdtemp(first), nullptr);
  ASSERT_NE(mkdtemp(second), nullptr);
  for (const char* dir : {first, second}) {
    std::string d = KOVJoinPath(dir, "resources");
    KOVCreateDirectory(d.c_str());
    d = KOVJoinPath(d, "msgcatalog");
    KOVCreateDirectory(d.c_str());
    // Each catalog names its own directory, so the message read later shows which one was used.
    std::ofstream(KOVJoinPath(d, "Found.KOVNls")) << "KEY = \"from " << dir << "\";\n";
  }
  // The first entry does not exist, so the search has to go past it. Both later ones hold the
  // catalog, and the earlier wins.
  std::string path = std::string("/nonexistent") + KOVPathListSeparator() + first +
                     KOVPathListSeparator() + second;
  KOVSetEnv("KOVReffilesPath", path.c_str());
  EXPECT_EQ(KOVMsgCatalog::LoadMsgCatalog("Found"), 1);
  EXPECT_EQ(KOVMsgCatalog::GetCatalogMsg("Found", "KEY").BuildMessage().Std(),
            std::string("from ") + first);
  // A catalog that is not found counts as zero entries, and asking it for a message gives an empty
  // one.
  EXPECT_EQ(KOVMsgCatalog::LoadMsgCatalog("Missing"), 0);
  EXPECT_TRUE(KOVMsgCatalog::GetCatalogMsg("Missing", "KEY").IsEmpty());
}

TEST(Strings, ConvertToNumCountsConvertedItems) {
  int value = 0;
  // The count is what tells a converted 0 from text that is no number. On failure the variable
  // keeps its old value, 7 below.
  EXPECT_EQ(KOVUnicodeString("0").ConvertToNum(&value), 1);
  EXPECT_EQ(value, 0);
  value = 7;
  EXPECT_EQ(KOVUnicodeString("abc").ConvertToNum(&value), 0);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(KOVUnicodeString("").ConvertToNum(&value), 0);
  KOVString s("MESH");
  s += "_NODES";
  // The offset counts from zero: "MESH_" fills positions 0 to 4.
  EXPECT_EQ(s.SearchSubString("NODES"), 5);
  EXPECT_TRUE(s == "MESH_NODES");
}

TEST(Uuid, FreshAndTextRoundTrip) {
  KOVUuid a, b;
  EXPECT_NE(a, b);
  // Room for 36 characters and the terminating null.
  char text[37];
  a.ToText(text);
  EXPECT_EQ(std::string(text).size(), 36u);
  // Index 14 follows 8 digits, a dash, 4 digits and a dash. It holds the version digit, and 4
  // stands for a random UUID.
  EXPECT_EQ(text[14], '4');
  KOVUuid c;
  EXPECT_EQ(c.FromText(text), 0);
  EXPECT_EQ(c, a);
  EXPECT_EQ(c.FromText("not-a-uuid"), -1);
}

TEST(Trace, ActiveOnlyAndCaptured) {
  KOVTrace trace("TestTrace", "test", 0, "STDOUT", 1024);
  KOVTraceCapture capture;
  trace.TraPutLN("hidden");
  EXPECT_EQ(capture.Text(), "");
  // Reaches the existing trace by its name, so output starts without touching the object. The line
  // put before this is dropped, not kept for later.
  KOVTraControle("TestTrace").TraPutFlg(1);
  // TraPut leaves the line open, so the next call continues it and ends it: "n=42" and " x" come
  // out as one line.
  trace.TraPut("n=", 42);
  trace.TraPutLN(" x");
  trace.TraPutFLN("d=", 0.5);
  EXPECT_EQ(capture.Text(), "n=42 x\nd=0.5\n");
}

TEST(LastError, GetAddsReferenceAndDoesNotClear) {
  KOVError* e = new KOVError(3u);
  // The last-error slot takes a reference of its own, so the count goes from 1 to 2. Each
  // KOVGetLastError adds one that the caller must release, and leaves the error in place. Here the
  // count runs 3, 2, 3, 2, then 1 after the clear, and the final Release brings it to 0.
  KOVError::KOVSetLastError(e, nullptr);
  EXPECT_EQ(e->GetRefCount(), 2u);
  KOVError* got = KOVError::KOVGetLastError(E_FAIL, nullptr);
  EXPECT_EQ(got, e);
  EXPECT_EQ(e->GetRefCount(), 3u);
  got->Release();
  EXPECT_EQ(KOVError::KOVGetLastError(E_FAIL, nullptr), e);
  e->Release();
  KOVError::KOVClearLastError();
  EXPECT_EQ(e->Release(), 0u);
  EXPECT_EQ(KOVError::KOVGetLastError(E_FAIL, nullptr), nullptr);
}

TEST(Fatal, StopsWithText) {
  // The call ends the process, so gtest runs it in a child and searches that child's error output
  // for the pattern.
  EXPECT_DEATH(KOVFatalError("AssertionFailed:x != 0", "f.cpp", 3), "AssertionFailed:x != 0");
}

TEST(RawCollint, PositionsAreOneBasedFromTheStart) {
  KOVRawCollint values(1);
  for (int v : {7, 9, 7})
    EXPECT_GT(values.Append(v), 0);
  EXPECT_EQ(values.Size(), 3);
  // Zero is free to mean "not found" because positions start at 1.
  EXPECT_EQ(values.Locate(7), 1);
  EXPECT_EQ(values.Locate(7, 2), 3); // the start position is 1-based too
  // The 9 sits at position 2, before the start, so it is not found.
  EXPECT_EQ(values.Locate(9, 3), 0);
  EXPECT_EQ(values.Locate(5), 0);
  EXPECT_EQ(values[2], 9);
}

namespace {
// The two creators are told apart by address alone. The test compares the pointers and never calls
// them.
KOVBaseUnknown* FirstCreator() {
  return nullptr;
}
KOVBaseUnknown* SecondCreator() {
  return nullptr;
}
} // namespace

TEST(OMModule, EntriesLastAsLongAsTheirModule) {
  const KOVOMRegistration first[1] = {{"TestImplementation", "TestInterface", FirstCreator}};
  const KOVOMRegistration second[1] = {{"TestImplementation", "TestInterface", SecondCreator}};
  const auto found = [] { return KOVOMModule::Lookup("TestImplementation", "TestInterface"); };
  // Constructing a module registers its entries, and destroying it withdraws them. Held by pointer
  // so that it can end before the newer module, out of the usual scope order.
  auto older = std::make_unique<KOVOMModule>("Older", first, 1);
  EXPECT_EQ(&FirstCreator, found());
  {
    KOVOMModule newer("Newer", second, 1);
    EXPECT_EQ(&SecondCreator, found());
    // The pair now answers the newer module: the older one's end leaves it alone.
    older.reset();
    EXPECT_EQ(&SecondCreator, found());
  }
  // Both modules have ended by now, so nothing answers for the pair.
  EXPECT_EQ(nullptr, found());
}

#pragma once
// Shared by the tests of the rules exports: a small rules set built by code that shows every form
// of a record, a scratch output directory, and file reading.
#include "RulesTestBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ExportTest {
constexpr KOVOxaDataType kSet = KOVOxaDataTypeSet;
constexpr KOVOxaDataType kEntity = KOVOxaDataTypeEntity;
constexpr KOVOxaDataType kCharac = KOVOxaDataTypeCharac;

// Numbers of the types of PlateRules().
enum : int { MESH = 1, NODES, ELEMENTS, TEMPERATURE, COORDS, MATERIAL, STRESS, SIZE, N = 9 };

// A plate's rules: a mesh set whose children show every child suffix (a plain mandatory set
// child, an interval, a characteristic with one value and the mandatory and not-collectable
// flags, one with a sequence, range and referred-to types and not combinable), an element entity
// with connectivity and DOF masks (the last one not shown), a material applying to elements in
// 2D and to nodes, and characteristics of every bracket form, with and without unit and
// authorised values. Names, units and connectivity hold markup characters.
inline std::vector<RulesType> PlateRules() {
  RulesChild nodes{"NODES", 1};
  RulesChild elements{"ELEMENTS"};
  elements.Cardinality = KOVOxaPhysicalDescriptionCardinalityTypeInterval;
  elements.CardinalityValues = {1, 5};
  RulesChild temperature{"TEMPERATURE", 1, 1, 0};
  temperature.Cardinality = KOVOxaPhysicalDescriptionCardinalityTypeSingle;
  temperature.CardinalityValues = {2};
  RulesChild coords{"COORDS", 0, 0, 1};
  coords.Cardinality = KOVOxaPhysicalDescriptionCardinalityTypeSequence;
  coords.CardinalityValues = {1, 3};
  coords.DimensionedBy = {"SIZE"};
  coords.ReferTo = {"NODES", "ELEMENTS"};
  RulesChild stress{"STRESS"};

  std::vector<RulesType> t(N - 1);
  t[MESH - 1] = {"MESH", "Mesh", kSet, 16};
  t[MESH - 1].Children = {nodes, elements, temperature, coords, stress};
  t[NODES - 1] = {"NODES", "Nodes", kSet, 8};
  t[ELEMENTS - 1] = {"ELEMENTS", "Elements", kEntity, 9};
  t[ELEMENTS - 1].Connectivity = "QUAD<4>";
  t[ELEMENTS - 1].Dofs = {1, 63, 0};
  t[TEMPERATURE - 1] = {"TEMPERATURE", "Temperature", kCharac, 4, "K"};
  t[TEMPERATURE - 1].MathType = 0;
  t[COORDS - 1] = {"COORDS", "<b>\"A&B\"</b>", kCharac, 4, "m&m"};
  t[COORDS - 1].MathType = 1;
  t[COORDS - 1].MathDimension = 3;
  t[MATERIAL - 1] = {"MATERIAL", "Steel \"S235\" \\ grade", kEntity, 10};
  t[MATERIAL - 1].ApplyTo = {{"ELEMENTS", 1, 2}, {"NODES", 0, 0}};
  t[STRESS - 1] = {"STRESS", "Stress", kCharac, 4};
  t[STRESS - 1].MathType = 3;
  t[STRESS - 1].MathDimension = 4;
  t[STRESS - 1].Repeat = 2;
  t[STRESS - 1].Values = {"NODES", "ELEMENTS"};
  t[SIZE - 1] = {"SIZE", "Size", kCharac, 2};
  t[SIZE - 1].MathType = 1;
  t[SIZE - 1].MathDimension = -1;
  return t;
}

// Builds and completes a rules set (without its catalog of names).
inline std::unique_ptr<KOVOxaPhysicalDescriptionDirectory>
Make(const std::vector<RulesType>& iTypes, const char* iName = "Plate") {
  KOVOxaPhysicalDescriptionDirectory* d = nullptr;
  std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> owner;
  const HRESULT built = RulesAccess::Build(iName, iTypes, d);
  owner.reset(d);
  EXPECT_EQ(built, S_OK) << TakeRulesError();
  if (SUCCEEDED(built)) {
    EXPECT_EQ(RulesAccess::Complete(*d, 0), S_OK) << TakeRulesError();
  }
  return owner;
}

inline std::string Read(const std::string& iPath) {
  std::ifstream in(iPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> Lines(const std::string& iText) {
  std::vector<std::string> lines;
  std::istringstream in(iText);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The names in a directory, sorted.
inline std::vector<std::string> Entries(const std::string& iDirectory) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(iDirectory, ignored))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// One tag of a page: its name and attributes (values without their quotes).
struct HTMLTag {
  std::string Name;
  std::map<std::string, std::string> Attributes;
};

// The tags of a page, in order; the text between them is checked to hold no markup: every "&"
// starts a known reference, and no "<" is left unread.
inline std::vector<HTMLTag> ParseTags(const std::string& iPage) {
  std::vector<HTMLTag> tags;
  for (size_t pos = 0; pos < iPage.size(); ++pos) {
    if (iPage[pos] == '&') {
      static const char* const kReferences[] = {"&lt;", "&gt;", "&amp;", "&quot;", "&nbsp;", "&#"};
      bool known = false;
      for (const char* r : kReferences)
        known = known || iPage.compare(pos, std::strlen(r), r) == 0;
      EXPECT_TRUE(known) << "bare & at " << pos << ": " << iPage.substr(pos, 20);
      continue;
    }
    if (iPage[pos] != '<')
      continue;
    const size_t end = iPage.find('>', pos);
    if (end == std::string::npos) {
      ADD_FAILURE() << "unclosed tag at " << pos;
      break;
    }
    std::istringstream body(iPage.substr(pos + 1, end - pos - 1));
    HTMLTag tag;
    body >> tag.Name;
    // Attributes: name=value or name="value with blanks"; a bare word is an attribute too.
    std::string rest((std::istreambuf_iterator<char>(body)), std::istreambuf_iterator<char>());
    for (size_t k = 0; k < rest.size();) {
      while (k < rest.size() && rest[k] == ' ')
        ++k;
      const size_t nameStart = k;
      while (k < rest.size() && rest[k] != '=' && rest[k] != ' ')
        ++k;
      std::string name = rest.substr(nameStart, k - nameStart);
      std::string value;
      if (k < rest.size() && rest[k] == '=') {
        ++k;
        const char close = (k < rest.size() && rest[k] == '"') ? '"' : ' ';
        if (close == '"')
          ++k;
        const size_t valueEnd = std::min(rest.find(close, k), rest.size());
        value = rest.substr(k, valueEnd - k);
        k = valueEnd + 1;
      }
      if (!name.empty())
        tag.Attributes[name] = value;
    }
    tags.push_back(tag);
    pos = end;
  }
  return tags;
}

// The text of an HTML text with its references read back.
inline std::string Unescape(const std::string& iText) {
  std::string text;
  for (size_t pos = 0; pos < iText.size(); ++pos) {
    const struct {
      const char* Reference;
      char Character;
    } kReferences[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}};
    bool replaced = false;
    for (const auto& r : kReferences)
      if (!replaced && iText.compare(pos, std::strlen(r.Reference), r.Reference) == 0) {
        text += r.Character;
        pos += std::strlen(r.Reference) - 1;
        replaced = true;
      }
    if (!replaced)
      text += iText[pos];
  }
  return text;
}

// Reads the four pages of rules set iBaseName in iDirectory as a reader would and checks that
// they hold together: the index page's frames name the three other pages; the list names every
// identity of the rules once, in byte order, each linked to its own record; the records page has
// one anchor per physical type in number order and every link in it lands on an anchor; no page
// holds a tag the export does not write, so no text from the rules was taken as markup.
inline void ExpectLinkedPages(const std::string& iDirectory, const std::string& iBaseName,
                              const KOVOxaPhysicalDescriptionDirectory& iRules) {
  const std::set<std::string> kTags = {
      "html",  "/html",  "head",   "/head",   "base",     "body",      "/body",
      "font",  "/font",  "b",      "/b",      "i",        "/i",        "p",
      "/p",    "a",      "/a",     "br",      "frameset", "/frameset", "frame",
      "title", "/title", "STRONG", "/STRONG", "FONT",     "/FONT",     "!--mstheme--"};
  std::map<std::string, std::vector<HTMLTag>> pages;
  for (const char* suffix : {"_Index.htm", "_Header.htm", "_AlphabeticalList.htm", ".htm"}) {
    const std::string text = Read(iDirectory + "/" + iBaseName + suffix);
    ASSERT_FALSE(text.empty()) << suffix;
    pages[suffix] = ParseTags(text);
    for (const HTMLTag& tag : pages[suffix])
      EXPECT_TRUE(kTags.count(tag.Name)) << suffix << ": unexpected tag <" << tag.Name << ">";
  }

  std::vector<std::string> frames;
  for (const HTMLTag& tag : pages["_Index.htm"])
    if (tag.Name == "frame")
      frames.push_back(Unescape(tag.Attributes.at("src")));
  EXPECT_EQ(frames,
            (std::vector<std::string>{iBaseName + "_Header.htm",
                                      iBaseName + "_AlphabeticalList.htm", iBaseName + ".htm"}));

  const int count = iRules.GetNumberOfPhysicalDescription();
  const std::string listText = Read(iDirectory + "/" + iBaseName + "_AlphabeticalList.htm");
  std::vector<std::string> listed;
  for (size_t pos = listText.find("<a href="); pos != std::string::npos;
       pos = listText.find("<a href=", pos + 1)) {
    const size_t hash = listText.find('#', pos);
    const size_t close = listText.find('>', pos);
    const size_t end = listText.find("</a>", pos);
    ASSERT_TRUE(hash < close && close < end);
    EXPECT_EQ(Unescape(listText.substr(pos + 8, hash - pos - 8)), iBaseName + ".htm");
    const int number = std::atoi(listText.substr(hash + 1, close - hash - 1).c_str());
    const std::string identity = Unescape(listText.substr(close + 1, end - close - 1));
    const char* expected = nullptr;
    EXPECT_EQ(iRules.GetPhysicalTypeIdentity(number, expected), S_OK) << identity;
    EXPECT_EQ(identity, expected ? expected : "") << "link to #" << number;
    listed.push_back(identity);
  }
  std::vector<std::string> sorted = listed;
  std::sort(sorted.begin(), sorted.end()); // std::string compares as unsigned bytes
  EXPECT_EQ(listed, sorted);
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), (size_t)count);
  EXPECT_EQ(listed.size(), (size_t)count);

  std::vector<int> anchors;
  std::vector<int> targets;
  for (const HTMLTag& tag : pages[".htm"]) {
    if (tag.Name != "a")
      continue;
    if (tag.Attributes.count("name"))
      anchors.push_back(std::atoi(tag.Attributes.at("name").c_str()));
    if (tag.Attributes.count("href")) {
      const std::string href = tag.Attributes.at("href");
      ASSERT_EQ(href[0], '#') << href;
      targets.push_back(std::atoi(href.c_str() + 1));
    }
  }
  ASSERT_EQ(anchors.size(), (size_t)count);
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(anchors[i], i);
  for (int target : targets)
    EXPECT_TRUE(target >= 0 && target < count) << "broken link #" << target;
}

// A fresh directory under /tmp, removed with the fixture.
class ScratchFixture : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    char path[] = "/tmp/kovexportXXXXXX";
    ASSERT_NE(mkdtemp(path), nullptr);
    _Scratch = path;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(_Scratch, ignored);
    KOVErrorFixture::TearDown();
  }
  std::string _Scratch;
};
} // namespace ExportTest

// Loading the shipped rules set through the rules factory (files found, checksums, certification
// decision, schema, three validating passes, completion), beside the least any loader must do:
// the same three parses of the same rules file, validating against the same schema (the
// certified one, without its identity constraints, its grammar built once), with a content
// handler that does nothing. Each iteration loads 100 times and parses 300 times; counters: ms
// per load, ms per three bare validating parses, their ratio (goal: at most 1.5), and for
// reference the ratio to three parses that do not validate.
#include "KOVEnv.h"
#include "KOVOxaPhysicalDescriptionHasher.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaPhysicalDescriptionFactory.h"

#include <benchmark/benchmark.h>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <string>

namespace {
constexpr int kLoads = 100;
const std::string kRulesFile = std::string(KOV_RULES_DIR) + "/SIM/60212/Simulation.xml";
const std::string kSchemaFile = std::string(KOV_RULES_DIR) + "/SIM/60212/Simulation.xsd";

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point iStart) {
  return std::chrono::duration<double, std::milli>(Clock::now() - iStart).count();
}

bool LoadOnce() {
  const KOVOxaPhysicalDescriptionDirectory* rules = nullptr;
  const bool loaded = SUCCEEDED(KOVOxaPhysicalDescriptionFactory::InstanciatePhysicalDescription(
                          60212, "Simulation", rules)) &&
                      rules->IsCertifiedInputSourceFiles();
  delete rules;
  return loaded;
}

// The schema a certified rules file is validated against.
std::string CertifiedSchema() {
  std::ifstream in(kSchemaFile, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  KOVOxaPhysicalDescriptionHasher hasher;
  KOVUnicodeString certified;
  hasher.BuildCertifiedXSDBufferFromText(text.str().data(), text.str().size(), certified);
  return certified.Std();
}

// A reader with namespaces on and a handler that does nothing; validating against iSchema when
// one is given.
std::unique_ptr<xercesc::SAX2XMLReader> BareReader(xercesc::DefaultHandler& ioNothing,
                                                   const std::string* iSchema) {
  using xercesc::XMLUni;
  std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
  reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
  reader->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, true);
  reader->setFeature(XMLUni::fgSAX2CoreValidation, iSchema != nullptr);
  reader->setContentHandler(&ioNothing);
  reader->setErrorHandler(&ioNothing);
  if (iSchema) {
    reader->setFeature(XMLUni::fgXercesDynamic, false);
    reader->setFeature(XMLUni::fgXercesSchema, true);
    reader->setFeature(XMLUni::fgXercesIdentityConstraintChecking, true);
    reader->setFeature(XMLUni::fgXercesLoadSchema, false);
    reader->setFeature(XMLUni::fgXercesUseCachedGrammarInParse, true);
    xercesc::MemBufInputSource schema((const XMLByte*)iSchema->data(), iSchema->size(),
                                      "Simulation.xsd");
    reader->loadGrammar(schema, xercesc::Grammar::SchemaGrammarType, true);
  }
  return reader;
}

// Three parses of the rules file; false when one fails.
bool ThreeBareParses(xercesc::SAX2XMLReader& ioReader, const XMLCh* iPath) {
  for (int pass = 0; pass < 3; ++pass) {
    xercesc::LocalFileInputSource source(iPath);
    try {
      ioReader.parse(source);
      if (ioReader.getErrorCount() != 0)
        return false;
    } catch (...) {
      return false;
    }
  }
  return true;
}

void RulesSetLoad(benchmark::State& state) {
  KOVSetEnv("KOVReffilesPath", KOV_RULES_DIR);
  xercesc::XMLPlatformUtils::Initialize();
  {
    xercesc::DefaultHandler nothing;
    const std::string schema = CertifiedSchema();
    std::unique_ptr<xercesc::SAX2XMLReader> validating = BareReader(nothing, &schema);
    std::unique_ptr<xercesc::SAX2XMLReader> plain = BareReader(nothing, nullptr);
    XMLCh* path = xercesc::XMLString::transcode(kRulesFile.c_str());
    double loadMs = 0, bareMs = 0, plainMs = 0;
    // Adds the time of kLoads runs of iRun to ioMs; stops the benchmark at the first failure.
    auto timed = [&](double& ioMs, const char* iFailure, const std::function<bool()>& iRun) {
      const Clock::time_point start = Clock::now();
      for (int i = 0; i < kLoads; ++i)
        if (!iRun()) {
          state.SkipWithError(iFailure);
          break;
        }
      ioMs += MsSince(start);
    };
    for (auto _ : state) {
      timed(loadMs, "the rules set did not load certified", LoadOnce);
      timed(bareMs, "bare parse", [&] { return ThreeBareParses(*validating, path); });
      timed(plainMs, "plain parse", [&] { return ThreeBareParses(*plain, path); });
    }
    xercesc::XMLString::release(&path);
    const double runs = double(state.iterations()) * kLoads;
    state.counters["ms_per_load"] = loadMs / runs;
    state.counters["ms_per_3_bare_parses"] = bareMs / runs;
    state.counters["ratio"] = bareMs > 0 ? loadMs / bareMs : 0;
    state.counters["ratio_to_unvalidated"] = plainMs > 0 ? loadMs / plainMs : 0;
  }
  xercesc::XMLPlatformUtils::Terminate();
}
BENCHMARK(RulesSetLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

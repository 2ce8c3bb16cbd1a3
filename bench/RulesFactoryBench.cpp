// Loading the shipped rules set through the rules factory (files found, checksums, certification
// decision, schema, three validating passes, completion), beside the least any loader must do:
// three plain SAX2 parses of the same rules file with a content handler that does nothing.
// Each iteration loads 100 times and parses 300 times; counters: ms per load, ms per three bare
// parses, and their ratio (goal: at most 1.5).
#include "KOVEnv.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaPhysicalDescriptionFactory.h"

#include <benchmark/benchmark.h>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <chrono>
#include <memory>
#include <string>

namespace {
constexpr int kLoads = 100;
const std::string kRulesFile = std::string(KOV_RULES_DIR) + "/SIM/60212/Simulation.xml";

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

// Three plain parses: namespaces on, no validation, a handler that does nothing.
bool ThreeBareParses(xercesc::SAX2XMLReader& ioReader, const XMLCh* iPath) {
  for (int pass = 0; pass < 3; ++pass) {
    xercesc::LocalFileInputSource source(iPath);
    try {
      ioReader.parse(source);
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
    std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
    reader->setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, true);
    reader->setFeature(xercesc::XMLUni::fgSAX2CoreValidation, false);
    xercesc::DefaultHandler nothing;
    reader->setContentHandler(&nothing);
    reader->setErrorHandler(&nothing);
    XMLCh* path = xercesc::XMLString::transcode(kRulesFile.c_str());
    double loadMs = 0, bareMs = 0;
    for (auto _ : state) {
      Clock::time_point start = Clock::now();
      for (int i = 0; i < kLoads; ++i)
        if (!LoadOnce()) {
          state.SkipWithError("the rules set did not load certified");
          break;
        }
      loadMs += MsSince(start);
      start = Clock::now();
      for (int i = 0; i < kLoads; ++i)
        if (!ThreeBareParses(*reader, path)) {
          state.SkipWithError("bare parse");
          break;
        }
      bareMs += MsSince(start);
    }
    xercesc::XMLString::release(&path);
    const double runs = double(state.iterations()) * kLoads;
    state.counters["ms_per_load"] = loadMs / runs;
    state.counters["ms_per_3_bare_parses"] = bareMs / runs;
    state.counters["ratio"] = bareMs > 0 ? loadMs / bareMs : 0;
  }
  xercesc::XMLPlatformUtils::Terminate();
}
BENCHMARK(RulesSetLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

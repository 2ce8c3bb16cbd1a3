#pragma once
// Named traces. A trace writes to stdout, and only while it is active; activity is kept per
// name, so KOVTraControle(name).TraPutFlg(1) switches on every trace of that name.
// TraPut/TraPutLN with an int print the text then the number in decimal; TraPutFLN prints the
// text then the double with %g. For tests, KOVTraceCapture redirects all trace output into a
// string while it lives.
#include "KOVPlatformExport.h"
#include <string>

class KOVPLATFORM_EXPORT KOVTrace {
public:
  KOVTrace(const char* iName, const char* iDescription, int iMode, const char* iOutput,
           int iLineSize);
  ~KOVTrace();
  KOVTrace(const KOVTrace&) = delete;
  KOVTrace& operator=(const KOVTrace&) = delete;

  int TraIsActive() const;
  const char* TraGetName() const { return _Name.c_str(); }

  void TraPut(const char* iText);
  void TraPut(const char* iText, int iNumber);
  void TraPutLN(const char* iText);
  void TraPutLN(const char* iText, int iNumber);
  void TraPutF(const char* iText, double iNumber);
  void TraPutFLN(const char* iText, double iNumber);

private:
  std::string _Name;
  int* _Active; // shared activity flag of the name
};

class KOVPLATFORM_EXPORT KOVTraControle {
public:
  explicit KOVTraControle(const char* iName);
  // 1 switches the named trace on, 0 off.
  void TraPutFlg(int iFlag);
  int TraGetFlg() const;

private:
  int* _Active;
};

// Captures every trace's output while alive (nesting is not supported).
class KOVPLATFORM_EXPORT KOVTraceCapture {
public:
  KOVTraceCapture();
  ~KOVTraceCapture();
  KOVTraceCapture(const KOVTraceCapture&) = delete;
  KOVTraceCapture& operator=(const KOVTraceCapture&) = delete;
  const std::string& Text() const;
  void Clear();
};

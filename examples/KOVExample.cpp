// The library's example program: shows a failure reported through the error record.
#include "KOVOxaErrors.h"

#include <cstdio>

int main() {
  const char* message = nullptr;
  KOVOxaGetLastError(&message, nullptr, nullptr);
  std::printf("KOVZynKernel loaded; last error: \"%s\"\n", message ? message : "");
  return 0;
}

#pragma once
// The arrays in which an engine reads the children's tags and apply-to targets of its list
// records, kept from one record to the next so that a record allocates only when it holds more
// entries than any record before it.
struct KOVOxaListRecordArrays;

// Releases the arrays (null does nothing) and clears the pointer.
void KOVOxaReleaseListRecordArrays(KOVOxaListRecordArrays*& ioArrays);

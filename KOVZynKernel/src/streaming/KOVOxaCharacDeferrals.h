#pragma once
// Characteristics made with fewer values than their stored count while their values are still to
// come. On a byte stream that cannot tell its size, a head that asks for a large values area makes
// its characteristic with one value; the area takes the stored count once the values have been
// read, in pieces into a buffer that grows as they arrive, so a stream that ends early costs at
// most about twice the bytes it held. Kept by the engine for the data block being read.
#include "KOVStatus.h"

struct KOVOxaCharacDeferrals;

// Forgets every characteristic still waiting (null does nothing): on every way out of a data
// block, whose items the waiting ones are.
void KOVOxaClearCharacDeferrals(KOVOxaCharacDeferrals* ioDeferrals);
// E_FAIL with error 6 when a characteristic still waits for its values once its block is read:
// its record never came.
HRESULT KOVOxaCheckNoCharacDeferred(const KOVOxaCharacDeferrals* iDeferrals);
// Releases the deferrals (null does nothing) and clears the pointer.
void KOVOxaReleaseCharacDeferrals(KOVOxaCharacDeferrals*& ioDeferrals);

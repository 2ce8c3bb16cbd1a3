#pragma once
// Characteristics made with fewer values than their stored count while their values are still to
// come. On a byte stream that cannot tell its size, a head that asks for a values area above 256
// bytes makes its characteristic with one value; it takes its stored count once its values have
// been read (plain values and older R000 tags at once, model-item tags in phase 1), so that what
// a head makes before anything has arrived stays small. A collector characteristic's pointers
// past the first have no bytes of their own: as where the stream tells its size, each counts on a
// byte of the stream, and the collectors take their counts once the block is read, if the block
// delivered as many bytes as they have pointers. Kept by the engine for the data block being read.
#include "KOVStatus.h"

class KOVOxaModelDataRootCharac;
struct KOVOxaCharacDeferrals;

// Notes that ioCharac, made with one value, waits to take iRepeat (the deferrals are made on
// first use).
HRESULT KOVOxaDeferCharacCount(KOVOxaCharacDeferrals*& ioDeferrals,
                               KOVOxaModelDataRootCharac* ioCharac, unsigned int iRepeat);
// The stored count that iCharac waits for; 0 when it holds its own.
unsigned int KOVOxaDeferredCharacCount(const KOVOxaCharacDeferrals* iDeferrals,
                                       const KOVOxaModelDataRootCharac* iCharac);
// The values have come: ioCharac takes its stored count, keeping the values it holds.
HRESULT KOVOxaTakeDeferredCharacCount(KOVOxaCharacDeferrals* ioDeferrals,
                                      KOVOxaModelDataRootCharac* ioCharac);
// A collector characteristic whose own record has been read: it takes its count with the block.
void KOVOxaDeferCollectorCount(KOVOxaCharacDeferrals* ioDeferrals,
                               KOVOxaModelDataRootCharac* ioCharac);
// Once the block is read, iDelivered bytes of the byte stream later: a model-item characteristic
// still waiting never had its phase 1 record (error 6); the collectors take their counts, unless
// their pointers outnumber the bytes delivered (error 6).
HRESULT KOVOxaCompleteCharacDeferrals(KOVOxaCharacDeferrals* ioDeferrals,
                                      unsigned long long iDelivered);
// Forgets every characteristic still waiting (null does nothing): on every way out of a data
// block, whose items the waiting ones are.
void KOVOxaClearCharacDeferrals(KOVOxaCharacDeferrals* ioDeferrals);
// Releases the deferrals (null does nothing) and clears the pointer.
void KOVOxaReleaseCharacDeferrals(KOVOxaCharacDeferrals*& ioDeferrals);
